import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useSessionStore } from '@/connection/store';
import { useUploadStore } from '@/contents/store';
import type { ConnectedSession, SessionPhase } from '@/connection/types';
import { useFeedbackStore } from '@/feedback/store';
import { useGroupsStore } from '@/groups/store';
import { useLibrariesStore } from '@/libraries/store';
import { useLinksStore } from '@/sharing/links-store';
import { useShareMapStore } from '@/sharing/share-map-store';
import { useUpdatesStore } from '@/updates/store';
import { installBridge } from '@/test/fake-bridge';
import { useUsersStore } from '@/users/store';
import { App } from './App';

vi.mock('@/dashboard/ServerOverviewPage', () => ({
  ServerOverviewPage: (props: {
    diskCapacityBytes: number | null;
    statsRangeDays: number;
    onStatsRangeSaved: (days: number) => void;
  }) => (
    <p>
      server page {String(props.diskCapacityBytes)} {props.statsRangeDays}
      <button type="button" onClick={() => props.onStatsRangeSaved(90)}>
        stored 90
      </button>
    </p>
  ),
}));
vi.mock('@/groups/GroupsPage', () => ({
  GroupsPage: ({ onOpenGroup }: { onOpenGroup: (group: { id: number; name: string }) => void }) => (
    <button type="button" onClick={() => onOpenGroup({ id: 3, name: 'Sales' })}>
      open Sales
    </button>
  ),
}));
vi.mock('@/groups/GroupDetail', () => ({
  GroupDetail: ({ group, onBack }: { group: { name: string }; onBack: () => void }) => (
    <button type="button" onClick={onBack}>
      detail of {group.name}
    </button>
  ),
}));
vi.mock('@/users/UsersPage', () => ({ UsersPage: () => <p>users page</p> }));

const session: ConnectedSession = {
  profileId: 'p-1',
  profileName: 'Main office',
  baseUrl: 'https://files.example.org/',
  username: 'admin@example.org',
  canonicalEmail: 'admin@example.org',
  serverVersion: '11.0.4',
  edition: 'community',
  features: [],
};

const setPhase = (phase: SessionPhase) => act(() => useSessionStore.setState({ phase }));
/** The connection list once its profiles have loaded. */
const profilesListed = () => screen.findByText('Main office');
const check = vi.fn(async () => {});
let listProfiles: () => Promise<unknown>;

beforeEach(() => {
  check.mockClear();
  useUpdatesStore.setState({ check });
  useSessionStore.setState({ phase: { kind: 'idle' } });
  listProfiles = async () => [{ id: 'p-1', name: 'Main office', diskCapacityBytes: 5e12, statsRangeDays: 7 }];
  installBridge({ list_profiles: () => listProfiles() });
});

// The screen goes before the notices are cleared, so that clearing them renders nothing.
afterEach(() => {
  cleanup();
  useFeedbackStore.getState().reset();
});

describe('App', () => {
  it('moves among the screens before a connection inside one layout, checking for updates once', async () => {
    render(<App />);
    expect(screen.getByRole('img', { name: 'Tarvane Admin' })).toBeInTheDocument();
    expect(check).toHaveBeenCalledTimes(1);
    expect(check).toHaveBeenCalledWith({ silent: true });

    setPhase({ kind: 'connecting', profileId: 'p-1' });
    expect(screen.getByText('Connecting…')).toBeInTheDocument();
    setPhase({ kind: 'needsOtp', profileId: 'p-1' });
    setPhase({ kind: 'error', message: 'The server could not be reached: timed out' });
    expect(screen.getByRole('heading', { name: 'Could not connect' })).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('The server could not be reached: timed out');
    expect(check).toHaveBeenCalledTimes(1);

    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(useSessionStore.getState().phase).toEqual({ kind: 'idle' });
    await profilesListed();
  });

  it('checks again on entering and on leaving the connected shell', async () => {
    render(<App />);
    setPhase({ kind: 'connected', session });
    expect(check).toHaveBeenCalledTimes(2);
    await screen.findByText(/server page/);
    setPhase({ kind: 'idle' });
    expect(check).toHaveBeenCalledTimes(3);
    await profilesListed();
  });

  it('treats an unknown phase like idle', async () => {
    render(<App />);
    setPhase({ kind: 'somethingElse' } as unknown as SessionPhase);
    expect(screen.getByRole('img', { name: 'Tarvane Admin' })).toBeInTheDocument();
    await profilesListed();
  });
});

describe('AppShell', () => {
  const connect = async () => {
    render(<App />);
    setPhase({ kind: 'connected', session });
    await screen.findByText(/server page/);
  };

  it('shows the session, the seven tabs in order, and the profile settings once loaded', async () => {
    await connect();
    expect(screen.getByRole('heading', { level: 1, name: 'Main office' })).toHaveAttribute('title', 'Main office');
    const connectedLine = 'Signed in as admin@example.org · https://files.example.org/';
    expect(screen.getByText(connectedLine)).toHaveAttribute('title', connectedLine);
    const tabs = screen.getAllByRole('button').filter((button) => button.closest('nav'));
    expect(tabs.map((tab) => tab.textContent)).toEqual([
      'Server details',
      'Users',
      'Groups',
      'Libraries',
      'Shares',
      'System library',
      'NAS',
    ]);
    expect(screen.getByText('server page 5000000000000 7')).toBeInTheDocument();
  });

  it('starts at the first tab once signed in, unless the user moved the focus to what stays meanwhile', async () => {
    await connect();
    expect(screen.getByRole('button', { name: 'Server details' })).toHaveFocus();
    cleanup();

    setPhase({ kind: 'idle' });
    render(<input aria-label="Elsewhere" />);
    const elsewhere = screen.getByLabelText('Elsewhere');
    elsewhere.focus();
    await connect();
    expect(elsewhere).toHaveFocus();
  });

  it('falls back to no capacity and 30 days when the profile list fails', async () => {
    listProfiles = () => Promise.reject({ code: 'databaseError', message: 'm', detail: 'x' });
    await connect();
    expect(screen.getByText('server page null 30')).toBeInTheDocument();
  });

  it('starts the server tab from the last stored range choice', async () => {
    await connect();
    expect(screen.getByText(/server page/)).toHaveTextContent('server page 5000000000000 7');
    fireEvent.click(screen.getByRole('button', { name: 'stored 90' }));
    fireEvent.click(screen.getByRole('button', { name: 'Users' }));
    await screen.findByText('users page');
    fireEvent.click(screen.getByRole('button', { name: 'Server details' }));
    expect(await screen.findByText(/server page/)).toHaveTextContent('server page 5000000000000 90');
  });

  it('keeps the open group across tab switches, each area loading its pages on first use', async () => {
    await connect();
    fireEvent.click(screen.getByRole('button', { name: 'Groups' }));
    fireEvent.click(await screen.findByRole('button', { name: 'open Sales' }));
    fireEvent.click(screen.getByRole('button', { name: 'Users' }));
    expect(await screen.findByText('users page')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Groups' }));
    fireEvent.click(await screen.findByRole('button', { name: 'detail of Sales' }));
    expect(await screen.findByRole('button', { name: 'open Sales' })).toBeInTheDocument();
  });

  it('resets the area stores in order before leaving, with both ways out disabled meanwhile', async () => {
    const order: string[] = [];
    // Each area store has its own state; only the reset matters here.
    const stores: Record<string, { setState: (partial: { reset: () => void }) => void }> = {
      users: useUsersStore,
      groups: useGroupsStore,
      libraries: useLibrariesStore,
      links: useLinksStore,
      shareMap: useShareMapStore,
      upload: useUploadStore,
    };
    for (const [name, store] of Object.entries(stores)) store.setState({ reset: () => order.push(name) });
    let finish!: () => void;
    const disconnect = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    useSessionStore.setState({ disconnect });
    await connect();

    fireEvent.click(screen.getByRole('button', { name: 'Back to connections' }));
    expect(order).toEqual(['users', 'groups', 'libraries', 'links', 'shareMap', 'upload']);
    expect(disconnect).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Back to connections' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Sign out' })).toBeDisabled();
    await act(async () => finish());
    expect(screen.getByRole('button', { name: 'Back to connections' })).toBeEnabled();
  });

  it('asks before signing out; cancel leaves the session untouched', async () => {
    const signOut = vi.fn(async () => {});
    useSessionStore.setState({ signOut });
    await connect();
    fireEvent.click(screen.getByRole('button', { name: 'Sign out' }));
    expect(screen.getByRole('group', { name: 'Sign out of Main office?' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('group', { name: 'Sign out of Main office?' })).toBeNull();
    expect(signOut).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole('button', { name: 'Sign out' }));
    const panel = screen.getByRole('group', { name: 'Sign out of Main office?' });
    fireEvent.click(within(panel).getByRole('button', { name: 'Sign out' }));
    await waitFor(() => expect(signOut).toHaveBeenCalledTimes(1));
  });
});
