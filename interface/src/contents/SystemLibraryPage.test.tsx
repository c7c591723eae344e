import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, installBridge, type Routes } from '@/test/fake-bridge';
import { SystemLibraryPage } from './SystemLibraryPage';
import type { ContentsEntry } from './types';
import { useUploadStore } from './store';
import { HistoryLimitSection } from './HistoryLimitSection';
import { useHistoryLimit } from './useHistoryLimit';

// The page loads in three steps (library, listing, history); a busy machine may need a while.

const entry = (name: string, isFile = true): ContentsEntry => ({ name, isFile, sizeText: null, lastUpdate: '' });

function bridgeWith(routes: Routes) {
  return installBridge({
    system_library: () => ({ id: 'sys', name: 'Template', description: 'For new users' }),
    list_library_contents: ({ parentDir }) => ({
      libraryId: 'sys',
      libraryName: 'Template',
      isSystemLibrary: true,
      parentDir,
      entries: parentDir === '/' ? [entry('Welcome', false)] : [entry('a.txt')],
    }),
    library_history_limit: () => -1,
    ...routes,
  });
}

const uploadButton = () => screen.getByRole('button', { name: 'Upload files' });
const listings = (bridge: ReturnType<typeof installBridge>) => bridge.named('list_library_contents').length;

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
  useUploadStore.getState().reset();
});

describe('SystemLibraryPage', () => {
  it('sends the chosen files one by one into the folder shown and lists it once more', async () => {
    const bridge = bridgeWith({ 'plugin:dialog|open': () => ['/l/a.txt', '/l/b.txt', '/l/c.txt'] });
    render(<SystemLibraryPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Welcome' }));
    await screen.findByText('a.txt');
    const before = listings(bridge);

    fireEvent.click(uploadButton());
    for (const [index, local] of ['/l/a.txt', '/l/b.txt', '/l/c.txt'].entries()) {
      await waitFor(() => expect(bridge.open('upload_to_system_library')).toHaveLength(1));
      expect(screen.getByText(`${index + 1} / 3`)).toBeInTheDocument();
      expect(uploadButton()).toBeDisabled();
      const call = bridge.open('upload_to_system_library')[0]!;
      expect(call.args).toEqual({ localPath: local, parentDir: '/Welcome/' });
      await act(async () => call.resolve({ name: `server ${index}`, size: 1 }));
    }
    await screen.findByText('Uploaded: server 0, server 1, server 2');
    expect(listings(bridge)).toBe(before + 1);
    expect(uploadButton()).toBeEnabled();
  });

  it('stops at the first failure, keeps the names before it and survives leaving the page', async () => {
    const bridge = bridgeWith({ 'plugin:dialog|open': () => ['/l/a', '/l/b', '/l/c'] });
    const first = render(<SystemLibraryPage />);
    await screen.findByText('Welcome');
    const before = listings(bridge);
    fireEvent.click(uploadButton());
    await waitFor(() => expect(bridge.open('upload_to_system_library')).toHaveLength(1));
    await act(async () => bridge.open('upload_to_system_library')[0]!.resolve({ name: 'a', size: 1 }));
    await waitFor(() => expect(bridge.open('upload_to_system_library')).toHaveLength(1));

    // The tab is left while the second file is sent; a page opened again shows the run.
    first.unmount();
    render(<SystemLibraryPage />);
    await screen.findByText('Welcome');
    expect(uploadButton()).toBeDisabled();
    expect(screen.getByText('2 / 3')).toBeInTheDocument();
    await act(async () =>
      bridge.open('upload_to_system_library')[0]!.reject(commandError('uploadFailed', 'Out of quota.')),
    );
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'The upload failed. The file server reported: Out of quota.',
    );
    expect(screen.getByText('Uploaded: a')).toBeInTheDocument();
    expect(bridge.named('upload_to_system_library')).toHaveLength(2);
    await waitFor(() => expect(listings(bridge)).toBe(before + 2));
    expect(uploadButton()).toBeEnabled();
  });

  it('changes nothing when the dialog is cancelled, and a first failure reloads nothing', async () => {
    let chosen: string[] | null = null;
    const bridge = bridgeWith({
      'plugin:dialog|open': () => chosen,
      upload_to_system_library: () => {
        throw commandError('localFileUnreadable', 'No such file or directory');
      },
    });
    render(<SystemLibraryPage />);
    await screen.findByText('Welcome');
    const before = listings(bridge);
    fireEvent.click(uploadButton());
    await waitFor(() => expect(bridge.named('plugin:dialog|open')).toHaveLength(1));
    expect(bridge.named('plugin:dialog|open')[0]!.args).toEqual({ options: { multiple: true } });
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();

    chosen = ['/l/gone'];
    fireEvent.click(uploadButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('The selected file cannot be read');
    expect(screen.queryByText(/Uploaded:/)).not.toBeInTheDocument();
    expect(listings(bridge)).toBe(before);
  });

  it('shows only the failure when the library cannot be read', async () => {
    installBridge({
      system_library: () => {
        throw commandError('notConnectedToServer');
      },
    });
    render(<SystemLibraryPage />);
    expect(await screen.findByRole('alert')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Upload files' })).not.toBeInTheDocument();
  });
});

describe('useHistoryLimit', () => {
  it('shows a refused read with its reason and the rule as not known', async () => {
    installBridge({
      library_history_limit: () => {
        throw commandError('historyLimitNotApplicable');
      },
    });
    render(<HistoryLimitSection repoId="r1" disabled={false} onBusyChange={() => {}} />);
    expect(await screen.findByText(/The server refused the history rule/)).toBeInTheDocument();
    expect(screen.getByText('not known')).toBeInTheDocument();
  });

  it('names each choice by its own text, the days field apart from its button', async () => {
    installBridge({ library_history_limit: () => 7 });
    render(<HistoryLimitSection repoId="r1" disabled={false} onBusyChange={() => {}} />);
    const days = await screen.findByRole('radio', { name: 'Keep history for a number of days' });
    expect(days).toBeChecked();
    const field = screen.getByRole('textbox', { name: 'Keep history for a number of days' });
    expect(field).toHaveValue('7');
    // The window's engine reads a field inside a label into the label's name, which then says it twice.
    expect(days.closest('label')).not.toContainElement(field);
  });

  it('drops the answer of a save for a library no longer shown, and still ends its busy', async () => {
    const bridge = installBridge();
    const busy: boolean[] = [];
    const { result, rerender } = renderHook((repoId: string) => useHistoryLimit(repoId, (now) => busy.push(now)), {
      initialProps: 'r1',
    });
    await act(async () => bridge.last('library_history_limit').resolve(30));
    act(() => result.current.setChoice('keepAll'));
    act(() => void result.current.save());
    rerender('r2');
    await act(async () => bridge.last('library_history_limit').resolve(7));
    await act(async () => bridge.last('set_library_history_limit').resolve(-1));
    expect(result.current).toMatchObject({ stored: 7, choice: 'keepDays', daysText: '7', error: null });
    expect(busy).toEqual([true, false]);
  });

  it('keeps what was typed through a failed save, and shows the stored value once a save lands', async () => {
    const bridge = installBridge();
    const { result } = renderHook(() => useHistoryLimit('r1', () => {}));
    await act(async () => bridge.last('library_history_limit').resolve(30));
    expect(result.current).toMatchObject({ stored: 30, choice: 'keepDays', daysText: '30' });
    act(() => result.current.setDaysText('45'));
    act(() => void result.current.save());
    await act(async () => bridge.last('set_library_history_limit').reject(commandError('networkError', 'down')));
    expect(result.current).toMatchObject({ stored: 30, choice: 'keepDays', daysText: '45' });
    expect(result.current.error).not.toBeNull();

    act(() => void result.current.save());
    await act(async () => bridge.last('set_library_history_limit').resolve(-1));
    expect(result.current).toMatchObject({ stored: -1, choice: 'keepAll', daysText: '', error: null });
  });

  it('ends the loading of a read that a save overtook, reading again after a failed save', async () => {
    for (const fails of [false, true]) {
      const bridge = installBridge();
      const { result, rerender, unmount } = renderHook((repoId: string) => useHistoryLimit(repoId, () => {}), {
        initialProps: 'r1',
      });
      await act(async () => bridge.last('library_history_limit').resolve(-1));
      rerender('r2');
      expect(result.current.loading).toBe(true);
      act(() => result.current.setChoice('keepNone'));
      act(() => void result.current.save());
      await waitFor(() => expect(bridge.open('set_library_history_limit')).toHaveLength(1));
      await act(async () => bridge.last('library_history_limit').resolve(30));
      const saving = bridge.last('set_library_history_limit');
      await act(async () => (fails ? saving.reject(commandError('networkError', 'down')) : saving.resolve(0)));
      expect(bridge.open('library_history_limit')).toHaveLength(fails ? 1 : 0);
      if (fails) await act(async () => bridge.last('library_history_limit').resolve(30));
      expect(result.current.loading).toBe(false);
      expect(result.current.error === null).toBe(!fails);
      unmount();
    }
  });
});
