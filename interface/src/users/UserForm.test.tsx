import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import { UserForm } from './UserForm';

// The page's New user, which the form takes the place of while it is open.
function Host() {
  const [open, setOpen] = useState(false);
  return open ? (
    <UserForm initial={null} onDone={() => setOpen(false)} onCancel={() => setOpen(false)} />
  ) : (
    <button type="button" onClick={() => setOpen(true)}>
      New user
    </button>
  );
}

function openForm() {
  const opener = screen.getByRole('button', { name: 'New user' });
  opener.focus();
  fireEvent.click(opener);
}

const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('UserForm', () => {
  it('opens on its title and gives the focus back to the New user that opened it, cancelled or saved once the save ends', async () => {
    const reply = deferred<unknown>();
    const bridge = installBridge({ create_user: () => reply.promise });
    render(<Host />);
    openForm();
    expect(screen.getByRole('heading', { name: 'New user' })).toHaveFocus();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'New user' })).toHaveFocus());

    openForm();
    type('Email address', 'dan@example.org');
    type('Password', 'secret');
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    // Saving: the button waits, and the form stays until the server answers.
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled();
    expect(bridge.named('create_user')[0]!.args).toMatchObject({
      input: { email: 'dan@example.org', password: 'secret', isStaff: false },
    });
    await act(async () => reply.resolve(null));
    await waitFor(() => expect(screen.getByRole('button', { name: 'New user' })).toHaveFocus());
    expect(useFeedbackStore.getState().toasts.map((toast) => toast.message)).toEqual(['dan@example.org created.']);
  });

  it('refuses an unreadable quota before sending, and shows a refusal with everything typed kept', async () => {
    const bridge = installBridge({
      create_user: () => {
        throw commandError('userExists', 'dan@example.org');
      },
    });
    render(<Host />);
    openForm();
    type('Email address', 'dan@example.org');
    type('Password', 'secret');
    type('Quota (MB, leave empty for no individual quota)', '1.5');
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText(/The quota must be a whole/)).toBeInTheDocument();
    expect(bridge.named('create_user')).toHaveLength(0);

    type('Quota (MB, leave empty for no individual quota)', '');
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(bridge.named('create_user')).toHaveLength(1));
    expect(await screen.findByRole('alert')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'New user' })).toBeInTheDocument();
    expect(screen.getByLabelText('Email address')).toHaveValue('dan@example.org');
    expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled();
  });
  it('asks before creating an administrator: the confirmation takes the focus, and its Cancel brings back the form as typed', async () => {
    const bridge = installBridge({ create_user: () => null });
    render(<Host />);
    openForm();
    type('Email address', 'dan@example.org');
    type('Password', 'secret');
    fireEvent.click(screen.getByRole('checkbox', { name: /Administrator/ }));
    const save = screen.getByRole('button', { name: 'Save' });
    save.focus();
    fireEvent.click(save);
    expect(screen.getByRole('heading', { name: 'Grant admin rights' })).toHaveFocus();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save' })).toHaveFocus());
    expect(screen.getByLabelText('Email address')).toHaveValue('dan@example.org');

    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    fireEvent.click(screen.getByRole('button', { name: 'Grant admin rights' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'New user' })).toHaveFocus());
    expect(bridge.named('create_user')[0]!.args).toMatchObject({ input: { isStaff: true } });
  });
});
