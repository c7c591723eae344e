import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import '@/i18n';
import { useFeedbackStore } from '@/feedback/store';
import { listUsers, updateUser } from './commands';
import { useUsersStore } from './store';
import type { UserDto } from './types';
import { UsersPage } from './UsersPage';

vi.mock('./commands', () => ({ listUsers: vi.fn(), searchUsers: vi.fn(), updateUser: vi.fn() }));

const bob: UserDto = {
  email: 'bob@example.org',
  name: 'Bob Builder',
  contactEmail: '',
  loginId: '',
  isStaff: false,
  isActive: true,
  quotaUsage: 1_792_000_000,
  quotaTotal: 2_000_000_000,
  role: 'default',
  createTime: null,
  lastLogin: null,
  lastAccessTime: null,
};

beforeEach(() => {
  useUsersStore.getState().reset();
  useFeedbackStore.getState().reset();
  vi.mocked(listUsers).mockReset().mockResolvedValue({ users: [bob], totalCount: 1, page: 1, perPage: 25 });
  vi.mocked(updateUser).mockReset().mockResolvedValue(bob);
});

describe('the users page', () => {
  it('lists accounts with their storage bar and deactivates one with an undo in the toast', async () => {
    render(<UsersPage />);
    const row = (await screen.findByText('Bob Builder')).closest('tr')!;
    const bar = within(row).getByRole('progressbar', { name: 'Storage' });
    expect(bar).toHaveAttribute('aria-valuenow', '90');
    expect(bar.firstElementChild).toHaveClass('bg-brand-corporate');
    expect(within(row).getByText('90% · 2 GB')).toBeInTheDocument();

    fireEvent.click(within(row).getByRole('button', { name: 'Deactivate' }));
    await waitFor(() => expect(useFeedbackStore.getState().toasts).toHaveLength(1));
    expect(updateUser).toHaveBeenCalledWith('bob@example.org', { isActive: false });
    const toast = useFeedbackStore.getState().toasts[0]!;
    expect(toast.message).toBe('Bob Builder deactivated.');
    expect(screen.getByText('1 user in total')).toBeInTheDocument();

    await act(() => useFeedbackStore.getState().runUndo(toast.id));
    expect(updateUser).toHaveBeenLastCalledWith('bob@example.org', { isActive: true });
    expect(useFeedbackStore.getState().toasts[0]!.message).toBe('Bob Builder activated.');
    expect(listUsers).toHaveBeenCalledTimes(3);
  });
});
