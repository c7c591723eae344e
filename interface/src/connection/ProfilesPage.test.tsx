import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { commandError, installBridge } from '@/test/fake-bridge';
import { ProfilesPage } from './ProfilesPage';
import { useSessionStore } from './store';
import type { Profile } from './types';

const office: Profile = {
  id: '8f1d3c2a-5b6e-4f70-9a81-b2c3d4e5f607',
  name: 'Head office',
  baseUrl: 'https://files.example.com/',
  username: 'admin@example.com',
  lastConnectedAt: null,
  diskCapacityBytes: null,
  statsRangeDays: 30,
};
const branch: Profile = { ...office, id: '1a2b3c4d-0000-4000-8000-00000000000b', name: 'Branch' };

const toasts = () => useFeedbackStore.getState().toasts.map((toast) => toast.message);
const card = (name: string) => screen.getByRole('listitem', { name });

beforeEach(() => {
  useSessionStore.getState().reset();
});

afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('ProfilesPage', () => {
  it('lists the connections and connects one through the session store', async () => {
    const { invoke } = installBridge({
      list_profiles: () => [office],
      connect: () => ({ status: 'needsCredentials' }),
    });
    render(<ProfilesPage />);
    expect(screen.getByRole('status', { name: 'Loading connections…' })).toHaveAttribute('aria-busy', 'true');

    const row = await screen.findByRole('listitem', { name: 'Head office' });
    expect(within(row).getByText('admin@example.com · https://files.example.com/')).toBeInTheDocument();
    expect(within(row).getByText('Last: never connected')).toBeInTheDocument();

    fireEvent.click(within(row).getByRole('button', { name: 'Connect' }));
    await waitFor(() => expect(useSessionStore.getState().phase.kind).toBe('needsCredentials'));
    expect(invoke).toHaveBeenCalledWith('connect', { profileId: office.id });
  });

  it.each([
    ['an empty list', () => [], 'No servers yet. Add one to get started.', 'status'],
    [
      'a failing load',
      () => {
        throw commandError('databaseError', 'disk full');
      },
      'Database error: disk full',
      'alert',
    ],
  ])('shows %s', async (_case, list_profiles, text, kind) => {
    installBridge({ list_profiles });
    render(<ProfilesPage />);
    if (kind === 'alert') expect(await screen.findByRole('alert')).toHaveTextContent(text);
    else expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.queryByLabelText('Loading connections…')).not.toBeInTheDocument();
  });

  it('saves a new connection, then reloads the list and announces it', async () => {
    let stored: Profile[] = [];
    const { invoke } = installBridge({
      list_profiles: () => stored,
      create_profile: ({ input }) => {
        stored = [office];
        return { ...office, ...(input as object) };
      },
    });
    render(<ProfilesPage />);
    await screen.findByText('No servers yet. Add one to get started.');

    fireEvent.click(screen.getByRole('button', { name: 'New connection' }));
    fireEvent.change(screen.getByLabelText('Label'), { target: { value: 'Head office' } });
    fireEvent.change(screen.getByLabelText('Server address'), { target: { value: 'files.example.com' } });
    fireEvent.change(screen.getByLabelText('Username'), { target: { value: 'admin@example.com' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));

    await screen.findByRole('listitem', { name: 'Head office' });
    expect(invoke).toHaveBeenCalledWith('create_profile', {
      input: {
        name: 'Head office',
        baseUrl: 'files.example.com',
        username: 'admin@example.com',
        diskCapacityBytes: null,
      },
    });
    expect(toasts()).toEqual(['Connection saved.']);
  });

  it('edits a connection through update_profile with its id', async () => {
    const { invoke } = installBridge({ list_profiles: () => [office], update_profile: () => office });
    render(<ProfilesPage />);
    fireEvent.click(
      within(await screen.findByRole('listitem', { name: 'Head office' })).getByRole('button', {
        name: 'Edit',
        description: 'Head office',
      }),
    );
    fireEvent.change(screen.getByLabelText('Disk capacity (GB, optional)'), { target: { value: '2000' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));

    await screen.findByRole('listitem', { name: 'Head office' });
    expect(invoke).toHaveBeenCalledWith('update_profile', {
      id: office.id,
      input: { name: office.name, baseUrl: office.baseUrl, username: office.username, diskCapacityBytes: 2e12 },
    });
  });

  it('deletes after an inline confirmation, and shows a failed delete above the list', async () => {
    let stored = [branch, office];
    let refuse = false;
    const { invoke } = installBridge({
      list_profiles: () => stored,
      delete_profile: ({ id }) => {
        if (refuse) throw commandError('keyringError', 'locked');
        stored = stored.filter((profile) => profile.id !== id);
        return null;
      },
    });
    render(<ProfilesPage />);
    const remove = async (name: string) => {
      fireEvent.click(
        within(await screen.findByRole('listitem', { name })).getByRole('button', {
          name: 'Delete',
          description: name,
        }),
      );
      const panel = within(card(name)).getByRole('group', { name });
      expect(panel).toHaveTextContent('Delete this connection? The stored sign-in token will be removed as well.');
      await act(async () => fireEvent.click(within(panel).getByRole('button', { name: 'Yes, delete' })));
    };

    await remove('Branch');
    await waitFor(() => expect(screen.queryByRole('listitem', { name: 'Branch' })).not.toBeInTheDocument());
    expect(invoke).toHaveBeenCalledWith('delete_profile', { id: branch.id });
    expect(toasts()).toEqual(['Branch deleted.']);

    refuse = true;
    await remove('Head office');
    expect(await screen.findByRole('alert')).toHaveTextContent('Secure storage error: locked');
    expect(within(card('Head office')).getByRole('button', { name: 'Connect' })).toBeInTheDocument();
  });
});
