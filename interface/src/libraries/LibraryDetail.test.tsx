import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, installBridge } from '@/test/fake-bridge';
import type { LibraryDetailSections } from './detail-sections';
import { LibraryDetail } from './LibraryDetail';
import type { LibraryDto, LibrarySectionProps } from './types';

// Whole pages in jsdom run slowly while every suite shares the machine.

const library = (change: Partial<LibraryDto> = {}): LibraryDto => ({
  id: 'r1',
  owner: 'o@x.test',
  name: 'Docs',
  ownerName: 'Olga',
  ownerContactEmail: '',
  groupName: null,
  size: 1500,
  fileCount: 1,
  encrypted: false,
  status: 'normal',
  lastModified: null,
  ...change,
});

// Each test section shows whether it is disabled, and reports busy through two buttons.
const seen: Record<string, LibrarySectionProps> = {};
function testSection(name: string) {
  return function Section(props: LibrarySectionProps) {
    seen[name] = props;
    return (
      <div aria-label={name} data-disabled={String(props.disabled)}>
        <button type="button" onClick={() => props.onBusyChange(true)}>{`${name} starts`}</button>
        <button type="button" onClick={() => props.onBusyChange(false)}>{`${name} ends`}</button>
      </div>
    );
  };
}
const sections: LibraryDetailSections = {
  shares: testSection('shares'),
  contents: testSection('contents'),
  history: testSection('history'),
};

function show(
  shown: LibraryDto = library(),
  handlers: Partial<Record<'onChanged' | 'onDeleted' | 'onBack', () => void>> = {},
) {
  const onChanged = vi.fn(handlers.onChanged);
  const onDeleted = vi.fn(handlers.onDeleted);
  const view = render(
    <LibraryDetail library={shown} onBack={() => {}} onChanged={onChanged} onDeleted={onDeleted} sections={sections} />,
  );
  return { ...view, onChanged, onDeleted };
}

const actions = () => within(screen.getByRole('group', { name: 'Library actions' })).getAllByRole('button');
const disabledOf = (name: string) => screen.getByLabelText(name).getAttribute('data-disabled') === 'true';
const toasts = () => useFeedbackStore.getState().toasts.map((toast) => toast.message);

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('LibraryDetail', () => {
  it('shows the header, the details card and the three sections', () => {
    installBridge();
    show(library({ encrypted: true, status: 'read-only' }));
    expect(screen.getByRole('heading', { name: 'Docs' })).toBeInTheDocument();
    // The focus comes to the card, a region a screen reader says by the library's name.
    expect(screen.getByRole('region', { name: 'Docs' })).toHaveFocus();
    expect(screen.getAllByText('Encrypted').length).toBeGreaterThan(1);
    expect(screen.getAllByText('Read-only')).toHaveLength(1);
    expect(screen.getAllByText('— not known')).toHaveLength(2);
    expect(screen.getByText('r1')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Unlock (writable)' })).toBeEnabled();
    for (const name of ['shares', 'contents', 'history']) expect(disabledOf(name)).toBe(false);
  });

  // [case, what starts, header busy, sections disabled]
  it.each([
    ['a share change', 'shares starts', true, false],
    ['a contents change', 'contents starts', true, true],
    ['a history change', 'history starts', true, true],
  ])(
    'while %s runs, the header and the sections follow the busy rules',
    (_case, start, headerBusy, sectionsDisabled) => {
      installBridge();
      show();
      fireEvent.click(screen.getByRole('button', { name: start }));
      for (const button of actions()) expect(button).toHaveProperty('disabled', headerBusy);
      for (const name of ['shares', 'contents', 'history']) expect(disabledOf(name)).toBe(sectionsDisabled);
      expect(screen.getByRole('button', { name: 'Back to libraries' })).toBeEnabled();
      fireEvent.click(screen.getByRole('button', { name: start.replace('starts', 'ends') }));
      for (const button of actions()) expect(button).toBeEnabled();
    },
  );

  it('an open form makes the header busy and disables every section; cancel gives them back', () => {
    installBridge();
    show();
    for (const label of ['Rename', 'Transfer ownership', 'Delete']) {
      fireEvent.click(screen.getByRole('button', { name: label }));
      for (const button of actions()) expect(button).toBeDisabled();
      for (const name of ['shares', 'contents', 'history']) expect(disabledOf(name)).toBe(true);
      fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
      for (const button of actions()) expect(button).toBeEnabled();
    }
  });

  it('locks without a form; busy meanwhile, the toast follows the shown status, a failure shows under the header', async () => {
    const bridge = installBridge();
    const { onChanged } = show();
    fireEvent.click(screen.getByRole('button', { name: 'Lock (read-only)' }));
    expect(bridge.named('set_library_status')[0]!.args).toEqual({ repoId: 'r1', status: 'read-only' });
    for (const button of actions()) expect(button).toBeDisabled();
    for (const name of ['shares', 'contents', 'history']) expect(disabledOf(name)).toBe(true);
    const locked = library({ status: 'read-only' });
    await act(async () => bridge.open('set_library_status')[0]!.resolve(locked));
    expect(onChanged).toHaveBeenCalledWith(locked);
    expect(toasts()).toEqual(['The library is now read-only.']);
    fireEvent.click(screen.getByRole('button', { name: 'Lock (read-only)' }));
    await act(async () => bridge.open('set_library_status')[0]!.reject(commandError('libraryNotFound')));
    expect(screen.getByRole('alert')).toHaveTextContent('no longer exists');
    for (const button of actions()) expect(button).toBeEnabled();
  });

  it('renames: Save waits for a change, Enter submits only then, the input goes as typed', async () => {
    const bridge = installBridge({ rename_library: (args) => library({ name: (args.newName as string).trim() }) });
    const { onChanged } = show();
    fireEvent.click(screen.getByRole('button', { name: 'Rename' }));
    const field = screen.getByLabelText('New name');
    const save = screen.getByRole('button', { name: 'Save' });
    expect(save).toBeDisabled();
    fireEvent.change(field, { target: { value: '   ' } });
    expect(save).toBeDisabled();
    fireEvent.submit(field);
    expect(bridge.named('rename_library')).toHaveLength(0);
    fireEvent.change(field, { target: { value: 'Docs ' } });
    expect(save).toBeEnabled();
    fireEvent.submit(field);
    await waitFor(() => expect(onChanged).toHaveBeenCalled());
    expect(bridge.named('rename_library')[0]!.args).toEqual({ repoId: 'r1', newName: 'Docs ' });
    expect(toasts()).toEqual(['Renamed to Docs.']);
    expect(screen.queryByLabelText('New name')).not.toBeInTheDocument();
  });

  it('transfers with the keep-shares box, names the returned owner, and reads the shares again when they were dropped', async () => {
    const bridge = installBridge({
      transfer_library: () => library({ owner: 'b@x.test', ownerName: 'Bea' }),
    });
    const { onChanged } = show();
    const sharesBefore = seen.shares;
    fireEvent.click(screen.getByRole('button', { name: 'Transfer ownership' }));
    const field = screen.getByLabelText("New owner's email address");
    const transfer = screen.getByRole('button', { name: 'Transfer' });
    expect(transfer).toBeDisabled();
    fireEvent.change(field, { target: { value: ' b@x.test ' } });
    fireEvent.submit(field);
    expect(bridge.named('transfer_library')).toHaveLength(0);
    fireEvent.click(transfer);
    await waitFor(() => expect(onChanged).toHaveBeenCalled());
    expect(bridge.named('transfer_library')[0]!.args).toEqual({ repoId: 'r1', newOwner: ' b@x.test ', reshare: false });
    expect(toasts()).toEqual(['Bea is the new owner.']);
    // The shares card was mounted anew.
    expect(seen.shares).not.toBe(sharesBefore);
  });

  it('keeps the shares card in place after a transfer that kept the shares', async () => {
    installBridge({ transfer_library: () => library() });
    const { onChanged } = show();
    const shares = screen.getByLabelText('shares');
    fireEvent.click(screen.getByRole('button', { name: 'Transfer ownership' }));
    fireEvent.change(screen.getByLabelText("New owner's email address"), { target: { value: 'b@x.test' } });
    fireEvent.click(screen.getByLabelText('Keep the existing shares'));
    fireEvent.click(screen.getByRole('button', { name: 'Transfer' }));
    await waitFor(() => expect(onChanged).toHaveBeenCalled());
    expect(screen.getByLabelText('shares')).toBe(shares);
  });

  it('moves to the trash: a failure stays in the panel, success names the library as shown', async () => {
    let refuse = true;
    installBridge({
      delete_library: () => {
        if (refuse) throw commandError('systemLibraryProtected', 'System library can not be deleted.');
        return null;
      },
    });
    const { onDeleted } = show();
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    fireEvent.click(screen.getByRole('button', { name: 'Move to trash' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('The system library cannot be deleted');
    refuse = false;
    fireEvent.click(screen.getByRole('button', { name: 'Move to trash' }));
    await waitFor(() => expect(onDeleted).toHaveBeenCalled());
    expect(toasts()).toEqual(['Docs moved to the trash.']);
  });
});
