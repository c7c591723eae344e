import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, installBridge } from '@/test/fake-bridge';
import { UserAccessSection } from './UserAccessSection';
import type { AccessLibrary, AccessPath, UserAccess } from './types';

const access = (): UserAccess => ({
  libraries: [
    {
      repoId: 'r1',
      name: 'Plans',
      ownerName: 'Ann',
      paths: [
        { kind: 'directShare', permission: 'r' },
        { kind: 'viaGroup', groupId: 3, groupName: 'Sales', permission: 'rw', isGroupOwner: false },
        { kind: 'viaGroup', groupId: 4, groupName: 'Ops', permission: 'r', isGroupOwner: true },
      ],
      strongest: { kind: 'exactly', permission: 'rw' },
    },
    {
      repoId: 'r2',
      name: 'Mine',
      ownerName: 'Bob',
      paths: [{ kind: 'owned' }],
      strongest: { kind: 'owner' },
    },
  ],
  ownedError: null,
  besharedError: null,
  groupsError: null,
  groupErrors: [{ groupId: 7, groupName: 'Gone', error: commandError('groupNotFound') }],
  permissionLookupError: null,
});

const directPath: AccessPath = { kind: 'directShare', permission: 'r' };
const salesPath: AccessPath = {
  kind: 'viaGroup',
  groupId: 3,
  groupName: 'Sales',
  permission: 'rw',
  isGroupOwner: false,
};
const ownedPath: AccessPath = { kind: 'owned' };
const library = (name: string, paths: AccessPath[]): AccessLibrary => ({
  repoId: name,
  name,
  ownerName: 'Ann',
  paths,
  strongest: { kind: 'exactly', permission: 'rw' },
});
const plans = (...paths: AccessPath[]) => library('Plans', paths);
const docs = library('Docs', [directPath]);

const rowOf = (name: string) => screen.getByText(name).closest('li') as HTMLElement;
const DIRECT_SEVER = { name: 'Sever', description: 'Plans Direct share — Read only' };
const GROUP_SEVER = { name: 'Sever', description: 'Plans Through the “Sales” group — Read and write' };
const DOCS_SEVER = { name: 'Sever', description: 'Docs Direct share — Read only' };
let shownGrants: ReadonlyMap<number, number> | null = null;
let shownUnknown: ReadonlySet<number> = new Set();

/** Presses a Sever as a user does, the focus on it first. */
function openSever(button: HTMLElement) {
  button.focus();
  fireEvent.click(button);
}

function show() {
  render(
    <UserAccessSection user={{ email: 'bob@x.hu', name: 'Bob' }}>
      {(grants, unknown) => {
        shownGrants = grants;
        shownUnknown = unknown;
        return null;
      }}
    </UserAccessSection>,
  );
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
  shownGrants = null;
});

describe('the access panel', () => {
  it('shows each path with its sever or its reason, and hands the groups section its counts', async () => {
    installBridge({ list_user_access: () => access() });
    show();
    const plans = within(await waitFor(() => rowOf('Plans')));
    expect(plans.getByText('Direct share — Read only')).toBeInTheDocument();
    expect(plans.getByText('Through the “Sales” group — Read and write')).toBeInTheDocument();
    // Each way in has its own Sever, described by the library and the path.
    const severs = plans.getAllByRole('button', { name: 'Sever' });
    expect(severs).toHaveLength(2);
    expect(severs[0]).toHaveAccessibleDescription(DIRECT_SEVER.description);
    expect(severs[1]).toHaveAccessibleDescription(GROUP_SEVER.description);
    expect(within(rowOf('Mine')).queryByRole('button', { name: 'Sever' })).not.toBeInTheDocument();
    expect(screen.getByText(/The libraries of the “Gone” group failed to load/)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '2 full access' })).toHaveAttribute('aria-pressed', 'false');
    expect(shownGrants && [...shownGrants]).toEqual([
      [3, 1],
      [4, 1],
    ]);
    expect([...shownUnknown]).toEqual([7]);
  });

  it('severs a direct share and a group path after a confirmation, then reads the access again', async () => {
    const bridge = installBridge({
      list_user_access: () => access(),
      revoke_library_share: () => null,
      remove_user_from_group: () => null,
    });
    show();
    fireEvent.click(within(await waitFor(() => rowOf('Plans'))).getByRole('button', DIRECT_SEVER));
    const confirm = screen.getByRole('dialog', { name: 'Sever access' });
    expect(within(confirm).getByText(/revokes the direct share/)).toBeInTheDocument();
    fireEvent.click(within(confirm).getByRole('button', { name: 'Sever' }));
    await waitFor(() => expect(bridge.named('list_user_access')).toHaveLength(2));
    expect(bridge.named('revoke_library_share')[0]?.args).toEqual({
      repoId: 'r1',
      target: { kind: 'user', email: 'bob@x.hu', name: 'Bob' },
    });

    fireEvent.click(within(await waitFor(() => rowOf('Plans'))).getByRole('button', GROUP_SEVER));
    expect(screen.getByText(/removes the user from the “Sales” group/)).toBeInTheDocument();
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sever' }));
    await waitFor(() => expect(bridge.named('list_user_access')).toHaveLength(3));
    expect(bridge.named('remove_user_from_group')[0]?.args).toEqual({ groupId: 3, email: 'bob@x.hu', isOwner: false });
  });

  it('keeps the rows and skips the reload when a sever fails', async () => {
    const bridge = installBridge({
      list_user_access: () => access(),
      remove_user_from_group: () => {
        throw commandError('lastOwnerRemoval');
      },
    });
    show();
    fireEvent.click(within(await waitFor(() => rowOf('Plans'))).getByRole('button', GROUP_SEVER));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sever' }));
    await waitFor(() => expect(bridge.named('remove_user_from_group')).toHaveLength(1));
    await waitFor(() => expect(screen.getAllByRole('alert')).toHaveLength(2));
    expect(bridge.named('list_user_access')).toHaveLength(1);
    expect(rowOf('Plans')).toBeInTheDocument();
  });

  it('adds every other library as a no-access row when asked, and counts it in the summary only', async () => {
    installBridge({
      list_user_access: () => access(),
      list_libraries: () => ({
        libraries: [
          { id: 'r1', name: 'Plans', owner: 'a', ownerName: 'Ann', ownerContactEmail: '', groupName: null },
          { id: 'r9', name: 'Secret', owner: 'c', ownerName: '', ownerContactEmail: 'cy@x.hu', groupName: null },
        ],
        hasNextPage: false,
        currentPage: 1,
        perPage: 100,
      }),
    });
    show();
    await waitFor(() => rowOf('Plans'));
    fireEvent.click(screen.getByRole('button', { name: 'Show every library' }));
    const secret = within(await waitFor(() => rowOf('Secret')));
    expect(secret.getByText('No access')).toBeInTheDocument();
    expect(secret.getByText('cy@x.hu')).toBeInTheDocument();
    expect(screen.getByText('2 libraries')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: '1 no access' }));
    expect(screen.queryByText('Plans')).not.toBeInTheDocument();
    fireEvent.change(screen.getByRole('textbox', { name: 'Search libraries' }), { target: { value: 'zzz' } });
    expect(screen.getByText('No library matches the filter.')).toBeInTheDocument();
  });

  it('keeps the rows while reading again, empties them on a failed read, and words a failed full list apart', async () => {
    const bridge = installBridge({
      list_libraries: () => {
        throw commandError('databaseError', 'locked');
      },
    });
    show();
    await waitFor(() => expect(bridge.named('list_user_access')).toHaveLength(1));
    bridge.named('list_user_access')[0]!.resolve(access());
    await waitFor(() => rowOf('Plans'));
    fireEvent.click(screen.getByRole('button', { name: 'Reload' }));
    expect(screen.getByText('Loading permissions…')).toBeInTheDocument();
    expect(rowOf('Plans')).toBeInTheDocument();
    bridge.named('list_user_access')[1]!.reject(commandError('databaseError', 'gone'));
    expect(await screen.findByText('Database error: gone')).toBeInTheDocument();
    expect(screen.queryByText('Plans')).not.toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Show every library' }));
    expect(await screen.findByText(/The full library list failed to load.*Database error: locked/)).toBeInTheDocument();
  });

  it.each([
    ['Cancel', () => fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Cancel' }))],
    ['Escape', () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' })],
  ])('takes the focus into the confirmation and back to the Sever that opened it on %s', async (_, close) => {
    const bridge = installBridge({ list_user_access: () => access() });
    show();
    openSever(await screen.findByRole('button', GROUP_SEVER));
    expect(document.activeElement).toBe(screen.getByRole('heading', { name: 'Sever access' }));
    close();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', GROUP_SEVER)));
    expect(bridge.named('remove_user_from_group')).toHaveLength(0);
  });

  it.each([
    [
      'the next Sever of its row, once that path is gone',
      [plans(directPath, salesPath)],
      DIRECT_SEVER,
      [plans(salesPath)],
      GROUP_SEVER,
    ],
    [
      'the same Sever of the next row, once the library is gone',
      [plans(directPath), docs],
      DIRECT_SEVER,
      [docs],
      DOCS_SEVER,
    ],
    ['the same Sever of the row before, for the last row', [docs, plans(directPath)], DIRECT_SEVER, [docs], DOCS_SEVER],
    [
      'the next row, once its row has no Sever left',
      [plans(ownedPath, salesPath), docs],
      GROUP_SEVER,
      [plans(ownedPath), docs],
      DOCS_SEVER,
    ],
  ])('after a sever, gives the focus to %s', async (_, before, opener, after, expected) => {
    let libraries = before;
    const severed = () => {
      libraries = after;
      return null;
    };
    installBridge({
      list_user_access: () => ({ ...access(), libraries, groupErrors: [] }),
      revoke_library_share: severed,
      remove_user_from_group: severed,
    });
    show();
    openSever(await screen.findByRole('button', opener));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sever' }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', expected)));
  });

  it("keeps the reply's order over thousands of rows, drawing only those in view and telling the full count", async () => {
    const owned = Array.from({ length: 5000 }, (_, index) => ({
      repoId: `r${index}`,
      // Names that a sort would reorder: the reply's order is the one shown.
      name: `Library ${4999 - index}`,
      ownerName: 'Bob',
      paths: [{ kind: 'owned' as const }],
      strongest: { kind: 'owner' as const },
    }));
    installBridge({ list_user_access: () => ({ ...access(), libraries: owned, groupErrors: [] }) });
    show();
    const first = await waitFor(() => rowOf('Library 4999'));
    expect(first).toHaveAttribute('aria-posinset', '1');
    expect(first).toHaveAttribute('aria-setsize', '5000');
    expect(screen.getAllByText('Bob').length).toBeLessThan(50);
    expect(screen.queryByText('Library 0')).toBeNull();
  });
});
