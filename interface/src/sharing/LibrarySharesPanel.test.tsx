import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import type { LibraryDto } from '@/libraries/types';
import { commandError, installBridge } from '@/test/fake-bridge';
import { scrollPage, VIRTUAL_ITEM_SIZE } from '@/test/virtual-layout';
import { LibrarySharesPanel } from './LibrarySharesPanel';
import type { LibraryShares } from './types';

const library: LibraryDto = {
  id: 'r1',
  owner: 'olga@x.hu',
  name: 'Docs',
  ownerName: 'Olga',
  ownerContactEmail: '',
  groupName: null,
  size: 0,
  fileCount: 0,
  encrypted: false,
  status: 'normal',
  lastModified: null,
};

const shares = (change: Partial<LibraryShares> = {}): LibraryShares => ({
  users: [{ target: { kind: 'user', email: 'bob@x.hu', name: 'Bob' }, permission: 'cloud-edit' }],
  groups: [{ target: { kind: 'group', id: 3, name: 'Sales' }, permission: 'rw' }],
  usersError: null,
  groupsError: null,
  ...change,
});

const rowOf = (label: string) => screen.getByText(label).closest('tr') as HTMLElement;
const toast = () => useFeedbackStore.getState().toasts[0];

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('LibrarySharesPanel', () => {
  it('changes a level, and its undo sends the previous code exactly, also a server-own one', async () => {
    const bridge = installBridge({
      list_library_shares: () => shares(),
      update_library_share: (args) => ({ target: args.target, permission: args.permission }),
    });
    const onBusyChange = vi.fn();
    render(<LibrarySharesPanel library={library} disabled={false} onBusyChange={onBusyChange} />);
    await screen.findByText('Sales');
    const headers = screen.getAllByRole('columnheader').map((cell) => cell.textContent);
    expect(headers).toEqual([
      'Subject',
      'Folder administrator (0)',
      'Read and write (1)',
      'Read only (0)',
      'No access',
    ]);
    const group = within(rowOf('Sales'));
    expect(group.getByRole('button', { name: 'Set to Read and write' })).toBeDisabled();
    expect(within(rowOf('Bob')).getByText("The server's own permission: cloud-edit")).toBeInTheDocument();

    fireEvent.click(group.getByRole('button', { name: 'Set to Read only' }));
    await waitFor(() => expect(bridge.named('list_library_shares')).toHaveLength(2));
    expect(bridge.named('update_library_share')[0]?.args).toEqual({
      repoId: 'r1',
      target: { kind: 'group', id: 3, name: 'Sales' },
      permission: 'r',
    });
    expect(toast()?.message).toBe('Every member of Sales now has Read only.');
    expect(onBusyChange.mock.calls).toEqual([[true], [false]]);
    await act(() => useFeedbackStore.getState().runUndo(toast()?.id ?? -1));
    expect(bridge.named('update_library_share')[1]?.args.permission).toBe('rw');
    expect(toast()?.message).toBe('Sales: permission restored to Read and write.');

    fireEvent.click(within(rowOf('Bob')).getByRole('button', { name: 'Set to Folder administrator' }));
    await waitFor(() => expect(bridge.named('update_library_share')).toHaveLength(3));
    await waitFor(() => expect(useFeedbackStore.getState().toasts.length).toBe(2));
    const bobToast = useFeedbackStore.getState().toasts[1];
    expect(bobToast?.message).toBe('Bob: permission is now Folder administrator.');
    await act(() => useFeedbackStore.getState().runUndo(bobToast?.id ?? -1));
    expect(bridge.named('update_library_share')[3]?.args.permission).toBe('cloud-edit');
  });

  it('revokes after a confirmation, names the party and reads the shares again', async () => {
    const bridge = installBridge({ list_library_shares: () => shares(), revoke_library_share: () => null });
    render(<LibrarySharesPanel library={library} disabled={false} onBusyChange={() => {}} />);
    fireEvent.click(within(await waitFor(() => rowOf('Bob'))).getByRole('button', { name: 'Revoke access' }));
    const panel = screen.getByRole('group', { name: 'Revoke share' });
    expect(within(panel).getByText('Bob')).toBeInTheDocument();
    fireEvent.click(within(panel).getByRole('button', { name: 'Revoke it' }));
    await screen.findByText('Bob no longer has access.');
    expect(bridge.named('revoke_library_share')[0]?.args).toEqual({
      repoId: 'r1',
      target: { kind: 'user', email: 'bob@x.hu', name: 'Bob' },
    });
    expect(bridge.named('list_library_shares')).toHaveLength(2);
  });

  it('shows a failed half above the other half, and a failed change without reading again', async () => {
    const bridge = installBridge({
      list_library_shares: () => shares({ users: [], usersError: commandError('shareManagementNotPermitted') }),
      update_library_share: () => {
        throw commandError('invalidSharePermission', 'permission invalid.');
      },
    });
    render(<LibrarySharesPanel library={library} disabled={false} onBusyChange={() => {}} />);
    await screen.findByText('Sales');
    expect(screen.getByText(/^The user shares did not load, so this list is incomplete\. /)).toBeInTheDocument();
    expect(screen.queryByText('This library is not shared with anyone.')).not.toBeInTheDocument();
    fireEvent.click(within(rowOf('Sales')).getByRole('button', { name: 'Set to Read only' }));
    await waitFor(() => expect(bridge.named('update_library_share')).toHaveLength(1));
    await waitFor(() => expect(within(rowOf('Sales')).getByRole('button', { name: 'Set to Read only' })).toBeEnabled());
    expect(bridge.named('list_library_shares')).toHaveLength(1);
    expect(useFeedbackStore.getState().toasts).toHaveLength(0);
  });

  it('opens and closes a group listed twice one row at a time', async () => {
    const sales = { kind: 'group', id: 3, name: 'Sales' } as const;
    installBridge({
      list_library_shares: () =>
        shares({
          groups: [
            { target: sales, permission: 'rw' },
            { target: sales, permission: 'r' },
          ],
        }),
      list_group_members: () => ({ groupId: 3, groupName: 'Sales', members: [], hasNext: false, totalCount: 0 }),
    });
    render(<LibrarySharesPanel library={library} disabled={false} onBusyChange={() => {}} />);
    await screen.findAllByText('Sales');
    const [first, second] = screen.getAllByRole('button', { name: 'Show who this group lets in' });
    fireEvent.click(first!);
    expect(first).toHaveAttribute('aria-expanded', 'true');
    expect(second).toHaveAttribute('aria-expanded', 'false');
    fireEvent.click(second!);
    fireEvent.click(first!);
    expect(first).toHaveAttribute('aria-expanded', 'false');
    expect(second).toHaveAttribute('aria-expanded', 'true');
    await screen.findByText(/members get in through this group/);
  });

  it("shows the loading line, drops a former library's late reply, and shows a failed read as an alert", async () => {
    const bridge = installBridge();
    const view = render(<LibrarySharesPanel library={library} disabled={false} onBusyChange={() => {}} />);
    expect(screen.getByText('Loading shares…')).toBeInTheDocument();
    view.rerender(<LibrarySharesPanel library={{ ...library, id: 'r2' }} disabled={false} onBusyChange={() => {}} />);
    await act(async () => bridge.named('list_library_shares')[1]!.resolve(shares({ users: [], groups: [] })));
    await act(async () => bridge.named('list_library_shares')[0]!.resolve(shares()));
    expect(screen.queryByText('Sales')).not.toBeInTheDocument();
    expect(screen.getByText('This library is not shared with anyone.')).toBeInTheDocument();
    expect(screen.getByText('Olga')).toBeInTheDocument();

    view.rerender(<LibrarySharesPanel library={{ ...library, id: 'r3' }} disabled={false} onBusyChange={() => {}} />);
    expect(screen.getByText('Loading shares…')).toBeInTheDocument();
    await act(async () => bridge.named('list_library_shares')[2]!.reject(commandError('databaseError', 'locked')));
    expect(screen.getByRole('alert')).toHaveTextContent('Database error: locked');
  });

  it('renders a long list only in view, telling the full count, and keeps an opened group while scrolled away', async () => {
    const users = Array.from({ length: 300 }, (_, index) => ({
      target: { kind: 'user', email: `u${String(index).padStart(3, '0')}@x.hu`, name: '' },
      permission: 'r',
    })) satisfies LibraryShares['users'];
    const bridge = installBridge({
      list_library_shares: () => shares({ users }),
      list_group_members: () => ({
        groupId: 3,
        groupName: 'Sales',
        members: [{ email: 'gail@x.hu', name: 'Gail', role: 'Member', isAdmin: false }],
        hasNext: false,
        totalCount: 1,
      }),
    });
    render(<LibrarySharesPanel library={library} disabled={false} onBusyChange={() => {}} />);
    await screen.findByText('Sales');
    const table = screen.getByRole('table');
    expect(table).toHaveAttribute('aria-rowcount', String(1 + 1 + 1 + 300));
    expect(screen.getAllByRole('row').length).toBeLessThan(40);
    expect(screen.getByRole('columnheader', { name: 'Read only (300)' })).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Show who this group lets in' }));
    await screen.findByText('Gail');
    expect(table).toHaveAttribute('aria-rowcount', String(1 + 1 + 1 + 1 + 300));
    // Past the end, as rows not yet measured are guessed taller than they are; the page scrolls the rows.
    scrollPage(400 * VIRTUAL_ITEM_SIZE);
    expect(rowOf('u299@x.hu')).toHaveAttribute('aria-rowindex', String(1 + 1 + 1 + 1 + 300));
    expect(screen.queryByText('u000@x.hu')).toBeNull();
    expect(screen.getByText('Gail')).toBeInTheDocument();
    expect(bridge.named('list_group_members')).toHaveLength(1);
  });

  it('disables every button while the detail view runs something else', async () => {
    installBridge({ list_library_shares: () => shares() });
    render(<LibrarySharesPanel library={library} disabled onBusyChange={() => {}} />);
    await screen.findByText('Sales');
    for (const button of screen.getAllByRole('button', { name: /^(Set to|Revoke)/ })) expect(button).toBeDisabled();
  });
});
