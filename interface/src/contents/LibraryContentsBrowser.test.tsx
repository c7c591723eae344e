import { act, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import { LibraryContentsBrowser } from './LibraryContentsBrowser';
import { useContentsBrowser } from './useContentsBrowser';
import type { ContentsAccess, ContentsEntry, LibraryContents } from './types';

const file = (name: string): ContentsEntry => ({ name, isFile: true, sizeText: '1\u00a0KB', lastUpdate: '' });
const folder = (name: string): ContentsEntry => ({ name, isFile: false, sizeText: null, lastUpdate: '' });
const listing = (parentDir: string, entries: ContentsEntry[]): LibraryContents => ({
  libraryId: 'r1',
  libraryName: 'Docs',
  isSystemLibrary: false,
  parentDir,
  entries,
});
const confirmButton = () =>
  within(screen.getByRole('group', { name: 'Delete permanently?' })).getByRole('button', { name: 'Delete' });
const toasts = () => useFeedbackStore.getState().toasts.map((toast) => toast.message);

function show(access: ContentsAccess = 'unknown', props: { disabled?: boolean; reloadSignal?: unknown } = {}) {
  const onBusyChange = vi.fn();
  const onDirChange = vi.fn();
  const view = render(
    <LibraryContentsBrowser
      repoId="r1"
      access={access}
      disabled={props.disabled ?? false}
      onBusyChange={onBusyChange}
      onDirChange={onDirChange}
      reloadSignal={props.reloadSignal}
    />,
  );
  return { ...view, onBusyChange, onDirChange };
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('LibraryContentsBrowser', () => {
  it('never asks the server about an encrypted library or one a Community server hides', () => {
    const bridge = installBridge();
    const { unmount } = show('encrypted');
    expect(screen.getByText(/encrypted library/)).toBeInTheDocument();
    unmount();
    show('editionDisabled');
    expect(screen.getByText(/does not allow browsing/)).toBeInTheDocument();
    expect(bridge.calls).toHaveLength(0);
  });

  it('pages a long folder by 100 and returns to the first page on a reload', async () => {
    const entries = Array.from({ length: 250 }, (_, i) => file(`f${String(i).padStart(3, '0')}`));
    installBridge({ list_library_contents: ({ parentDir }) => listing(parentDir as string, entries) });
    const view = show('allowed', { reloadSignal: 0 });
    // Role queries walk the whole tree: on a page of 100 rows, plain selectors keep the test quick.
    const rows = () => view.container.querySelectorAll('tbody tr');
    const pagerButton = (label: string) => screen.getByText(label).closest('button')!;
    await waitFor(() => expect(rows()).toHaveLength(100));
    expect(rows()[0]).toHaveTextContent('f000');
    expect(screen.getByText('250 items')).toBeInTheDocument();
    expect(screen.getByText('1 / 3')).toBeInTheDocument();
    expect(pagerButton('Previous')).toBeDisabled();
    fireEvent.click(pagerButton('Next'));
    fireEvent.click(pagerButton('Next'));
    expect(screen.getByText('3 / 3')).toBeInTheDocument();
    expect(rows()).toHaveLength(50);
    expect(rows()[0]).toHaveTextContent('f200');
    expect(screen.getByText('250 items')).toBeInTheDocument();
    expect(pagerButton('Next')).toBeDisabled();
    view.rerender(
      <LibraryContentsBrowser repoId="r1" access="allowed" disabled={false} onBusyChange={() => {}} reloadSignal={1} />,
    );
    await waitFor(() => expect(screen.getByText('1 / 3')).toBeInTheDocument());
  });

  it.each([
    ['drops the answer of a delete that a newer listing overtook', false],
    ['shows the failure of a delete that a newer listing overtook, through that listing', true],
  ])('opens folders and crumbs, and %s', async (_case, fails) => {
    const bridge = installBridge();
    const { onDirChange, onBusyChange } = show();
    act(() => bridge.open('list_library_contents')[0]!.resolve(listing('/', [folder('Reports'), file('x.txt')])));
    fireEvent.click(await screen.findByRole('button', { name: 'Reports' }));
    expect(bridge.named('list_library_contents')[1]!.args).toEqual({ repoId: 'r1', parentDir: '/Reports/' });
    act(() => bridge.open('list_library_contents')[0]!.resolve(listing('/Reports/', [file('x.txt')])));
    await screen.findByText('Reports', { selector: 'span' });
    expect(onDirChange).toHaveBeenLastCalledWith('/Reports/');

    fireEvent.click(screen.getByRole('button', { name: 'Delete', description: 'x.txt' }));
    fireEvent.click(confirmButton());
    const deletion = bridge.open('delete_dirent')[0]!;
    expect(deletion.args).toEqual({ repoId: 'r1', path: '/Reports/x.txt', parentDir: '/Reports/' });
    expect(onBusyChange).toHaveBeenLastCalledWith(true);

    // A newer listing begins before the delete answers: its reply stays, the delete's is dropped.
    fireEvent.click(screen.getByRole('button', { name: 'Library root' }));
    await act(async () =>
      fails ? deletion.reject(commandError('network', 'connection reset')) : deletion.resolve(listing('/Reports/', [])),
    );
    expect(onBusyChange).toHaveBeenLastCalledWith(false);
    const failure = () => screen.queryByRole('alert')?.textContent ?? null;
    expect(failure()).toEqual(fails ? expect.stringContaining('connection reset') : null);
    act(() => bridge.open('list_library_contents')[0]!.resolve(listing('/', [file('root.txt')])));
    await screen.findByText('root.txt');
    expect(failure()).toEqual(fails ? expect.stringContaining('connection reset') : null);
    expect(toasts()).toEqual([]);
  });

  it('closes an open delete confirmation when the folder changes, and a late confirmation deletes nothing', async () => {
    const bridge = installBridge({
      list_library_contents: ({ parentDir }) => listing(parentDir as string, [folder('Reports'), file('x.txt')]),
    });
    show();
    await screen.findByText('x.txt');
    fireEvent.click(screen.getByRole('button', { name: 'Delete', description: 'x.txt' }));
    expect(screen.getByRole('group', { name: 'Delete permanently?' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Reports' }));
    await waitFor(() => expect(screen.queryByRole('group', { name: 'Delete permanently?' })).not.toBeInTheDocument());

    // Asked for in one folder and confirmed once another shows: nothing is deleted.
    const props = { repoId: 'r1', access: 'allowed' as const, onBusyChange: () => {} };
    const { result } = renderHook(() => useContentsBrowser(props));
    await waitFor(() => expect(result.current.contents?.parentDir).toBe('/'));
    act(() => result.current.askDelete(file('x.txt')));
    act(() => result.current.open('/Reports/'));
    await waitFor(() => expect(result.current.shown).toBe('/Reports/'));
    act(() => result.current.confirmDelete());
    expect(bridge.named('delete_dirent')).toHaveLength(0);
  });

  it('ends the loading of a listing that a delete overtook, listing again after a failed delete', async () => {
    for (const fails of [false, true]) {
      const bridge = installBridge();
      const props = { repoId: 'r1', access: 'allowed' as const, onBusyChange: () => {} };
      const { result, rerender, unmount } = renderHook(
        (reloadSignal: number) => useContentsBrowser({ ...props, reloadSignal }),
        { initialProps: 0 },
      );
      act(() => bridge.open('list_library_contents')[0]!.resolve(listing('/', [file('x.txt')])));
      await waitFor(() => expect(result.current.loading).toBe(false));
      act(() => result.current.askDelete(file('x.txt')));
      rerender(1);
      expect(result.current.loading).toBe(true);
      act(() => result.current.confirmDelete());
      await waitFor(() => expect(bridge.open('delete_dirent')).toHaveLength(1));
      act(() => bridge.open('list_library_contents')[0]!.resolve(listing('/', [file('x.txt')])));
      const deletion = bridge.open('delete_dirent')[0]!;
      await act(async () =>
        fails ? deletion.reject(commandError('networkError', 'down')) : deletion.resolve(listing('/', [])),
      );
      expect(bridge.open('list_library_contents')).toHaveLength(fails ? 1 : 0);
      if (fails) await act(async () => bridge.open('list_library_contents')[0]!.resolve(listing('/', [])));
      expect(result.current.loading).toBe(false);
      expect(result.current.error === null).toBe(!fails);
      unmount();
    }
  });

  it('deletes after a confirmation, the focus going on to the row in its place, and shows a failed listing in the error line', async () => {
    let entries = [file('a.txt'), folder('Old')];
    installBridge({
      list_library_contents: ({ parentDir }) => {
        if (parentDir === '/Old/') throw commandError('pathNotFound', 'Folder /Old not found.');
        return listing(parentDir as string, entries);
      },
      delete_dirent: ({ path }) => {
        entries = entries.filter((e) => `/${e.name}` !== path);
        return listing('/', entries);
      },
    });
    show();
    await screen.findByText('a.txt');
    const remove = screen.getByRole('button', { name: 'Delete', description: 'a.txt' });
    remove.focus();
    fireEvent.click(remove);
    expect(screen.getByRole('group', { name: 'Delete permanently?' })).toBeInTheDocument();
    fireEvent.click(confirmButton());
    await waitFor(() => expect(toasts()).toEqual(['a.txt deleted.']));
    expect(screen.queryByText('a.txt')).not.toBeInTheDocument();
    // The row in its place takes the focus on a control that does not delete it at a second Enter.
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Old' })));

    fireEvent.click(screen.getByRole('button', { name: 'Old' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Folder /Old not found.');
    expect(screen.queryByRole('table')).not.toBeInTheDocument();
    expect(screen.queryByText('This folder is empty.')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Library root' })).toBeEnabled();
  });

  it('downloads through the save dialog, keeping the focus on Download while it is open, and does nothing when it is cancelled', async () => {
    let dialog = deferred<string | null>();
    const bridge = installBridge({
      list_library_contents: ({ parentDir }) => listing(parentDir as string, [file('report.pdf')]),
      'plugin:dialog|save': () => dialog.promise,
      download_dirent_to: () => null,
    });
    // The host blocks the browser while the download runs, as the library's page does.
    function Host() {
      const [busy, setBusy] = useState(false);
      return <LibraryContentsBrowser repoId="r1" access="unknown" disabled={busy} onBusyChange={setBusy} />;
    }
    render(<Host />);
    const download = await screen.findByRole('button', { name: 'Download', description: 'report.pdf' });
    download.focus();
    fireEvent.click(download);
    await waitFor(() => expect(download).toHaveAttribute('aria-disabled', 'true'));
    // Open, the dialog leaves the focus on the Download, which refuses a second press.
    expect(document.activeElement).toBe(download);
    expect(screen.getByRole('button', { name: 'Delete', description: 'report.pdf' })).toHaveAttribute('aria-disabled');
    fireEvent.click(download);
    expect(bridge.named('plugin:dialog|save')).toHaveLength(1);
    expect(bridge.named('plugin:dialog|save')[0]!.args).toEqual({ options: { defaultPath: 'report.pdf' } });
    await act(async () => dialog.resolve(null));
    await waitFor(() => expect(download).not.toHaveAttribute('aria-disabled'));
    expect(document.activeElement).toBe(download);
    expect(bridge.named('download_dirent_to')).toHaveLength(0);
    expect(toasts()).toEqual([]);

    dialog = deferred();
    fireEvent.click(download);
    await act(async () => dialog.resolve('/home/me/report.pdf'));
    await waitFor(() => expect(toasts()).toEqual(['Saved to /home/me/report.pdf.']));
    expect(document.activeElement).toBe(download);
    expect(bridge.named('download_dirent_to')[0]!.args).toEqual({
      repoId: 'r1',
      path: '/report.pdf',
      targetPath: '/home/me/report.pdf',
    });
  });
});
