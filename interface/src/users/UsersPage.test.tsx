import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import '@/i18n';
import { useFeedbackStore } from '@/feedback/store';
import { loadUserSections } from '@/shell/hosted-sections';
import { userOf } from '@/test/accounts';
import { deferred, installBridge, type FakeBridge } from '@/test/fake-bridge';
import { useUsersStore } from './store';
import type { UserDto } from './types';
import { UsersPage } from './UsersPage';

const bob: UserDto = userOf('bob@example.org', {
  name: 'Bob Builder',
  quotaUsage: 1_792_000_000,
  quotaTotal: 2_000_000_000,
});

let bridge: FakeBridge;

// The shell hands the users page its wizards before the page first draws.
beforeAll(loadUserSections);

beforeEach(() => {
  useUsersStore.getState().reset();
  useFeedbackStore.getState().reset();
  bridge = installBridge({
    list_users: () => ({ users: [bob], totalCount: 1, page: 1, perPage: 25 }),
    update_user: () => bob,
  });
});

describe('the users page', () => {
  it('lists accounts with their storage bar and deactivates one with an undo in the toast', async () => {
    render(<UsersPage />);
    const row = (await screen.findByText('Bob Builder')).closest('tr')!;
    const bar = within(row).getByRole('progressbar', { name: 'Storage' });
    expect(bar).toHaveAttribute('aria-valuenow', '90');
    expect(bar.firstElementChild).toHaveClass('bg-brand-corporate');
    expect(within(row).getByText('90% · 2 GB')).toBeInTheDocument();

    fireEvent.click(within(row).getByRole('button', { name: 'Deactivate', description: 'Bob Builder' }));
    await waitFor(() => expect(useFeedbackStore.getState().toasts).toHaveLength(1));
    expect(bridge.named('update_user').map((call) => call.args)).toEqual([
      { email: 'bob@example.org', input: { isActive: false } },
    ]);
    const toast = useFeedbackStore.getState().toasts[0]!;
    expect(toast.message).toBe('Bob Builder deactivated.');
    expect(screen.getByText('1 user in total')).toBeInTheDocument();

    await act(() => useFeedbackStore.getState().runUndo(toast.id));
    expect(bridge.last('update_user').args).toEqual({ email: 'bob@example.org', input: { isActive: true } });
    expect(useFeedbackStore.getState().toasts[0]!.message).toBe('Bob Builder activated.');
    expect(bridge.named('list_users')).toHaveLength(3);
  });

  it('announces its loading rows until the page is read', async () => {
    const reply = deferred<unknown>();
    installBridge({ list_users: () => reply.promise });
    render(<UsersPage />);
    expect(await screen.findByRole('status', { name: 'Loading…' })).toHaveAttribute('aria-busy', 'true');
    reply.resolve({ users: [bob], totalCount: 1, page: 1, perPage: 25 });
    expect(await screen.findByText('Bob Builder')).toBeInTheDocument();
    expect(screen.queryByRole('status', { name: 'Loading…' })).toBeNull();
  });

  it('tells every match of a search of thousands while drawing only the rows in view', async () => {
    installBridge({
      list_users: () => ({ users: [bob], totalCount: 1, page: 1, perPage: 25 }),
      search_users: () =>
        Array.from({ length: 5000 }, (_, index) => userOf(`u${index}@x.test`, { name: `U ${index}` })),
    });
    render(<UsersPage />);
    await screen.findByText('Bob Builder');
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'u' } });
    expect(await screen.findByText('5,000 results')).toBeInTheDocument();
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', '5001');
    expect(screen.getAllByRole('row').length).toBeLessThan(40);
    expect(screen.queryByText('U 4999')).toBeNull();
  });
});

describe('the bulk wizards on the users page', () => {
  it('offboards from the account detail and onboards from the list, reloading the list when a wizard closes', async () => {
    bridge = installBridge({
      list_users: () => ({ users: [bob], totalCount: 1, page: 1, perPage: 25 }),
      plan_offboarding: () => ({
        kind: 'offboarding',
        targetEmail: bob.email,
        targetLabel: bob.name,
        steps: [{ kind: 'deactivate' }],
        warnings: [],
        groupLibraries: [],
        ownedLibraries: [],
      }),
    });
    render(<UsersPage />);
    fireEvent.click(
      within((await screen.findByText('Bob Builder')).closest('tr')!).getByRole('button', {
        name: 'Details',
        description: 'Bob Builder',
      }),
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Offboard account' }));
    expect(await screen.findByText('Inventory')).toBeInTheDocument();
    expect(screen.queryByRole('table')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(await screen.findByRole('button', { name: 'Offboard account' })).toBeInTheDocument();
    expect(bridge.named('list_users')).toHaveLength(2);

    fireEvent.click(screen.getByRole('button', { name: 'Back to users' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Onboard account' }));
    expect(await screen.findByRole('region', { name: 'Onboard an account' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(await screen.findByRole('button', { name: 'Onboard account' })).toBeInTheDocument();
    // The first load, the reload after each wizard, and the onboarding's account picker.
    await waitFor(() => expect(bridge.named('list_users')).toHaveLength(4));
  });
});
