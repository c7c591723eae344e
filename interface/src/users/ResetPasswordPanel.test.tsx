import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import '@/i18n';
import { useSessionStore } from '@/connection/store';
import type { ConnectedSession } from '@/connection/types';
import { userOf } from '@/test/accounts';
import { installBridge, type FakeBridge } from '@/test/fake-bridge';
import { ResetPasswordPanel } from './ResetPasswordPanel';
import type { UserDto } from './types';

const account = (change: Partial<UserDto> = {}): UserDto =>
  userOf('admin@example.org', { name: 'Ada Admin', contactEmail: 'ada@mail.example.org', isStaff: true, ...change });

function connectAs(canonicalEmail: string) {
  const session: ConnectedSession = {
    profileId: 'p',
    profileName: 'Office',
    baseUrl: 'https://files.example.org/',
    username: 'admin',
    canonicalEmail,
    serverVersion: '11.0.0',
    edition: 'community',
    features: [],
  };
  useSessionStore.setState({ phase: { kind: 'connected', session } });
}

const continueButton = () => screen.queryByRole('button', { name: 'Continue' });
const methodHeading = () => screen.queryByText('How do you want to reset the password?');

let bridge: FakeBridge;

beforeEach(() => {
  bridge = installBridge({
    set_user_password: () => null,
    reset_user_password: () => ({ kind: 'newPassword', password: 'Xy7-generated' }),
  });
  useSessionStore.getState().reset();
});

describe('the password reset panel', () => {
  it.each([
    ['its button', () => fireEvent.click(continueButton()!)],
    ['Enter in the field', () => fireEvent.keyDown(document.activeElement!, { key: 'Enter' })],
  ])('puts the own account behind a typed confirmation, matched without case or blanks, opened by %s', (_, open) => {
    connectAs('  Admin@Example.ORG ');
    render(<ResetPasswordPanel user={account()} onClose={vi.fn()} />);
    expect(methodHeading()).toBeNull();
    const field = screen.getByLabelText("To confirm, type your account's login identifier:");
    expect(field).toHaveFocus();
    expect(continueButton()).toBeDisabled();
    fireEvent.change(field, { target: { value: 'admin@example.or' } });
    expect(continueButton()).toBeDisabled();
    // Enter before the typed text matches does nothing.
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(methodHeading()).toBeNull();
    fireEvent.change(field, { target: { value: ' ADMIN@example.org ' } });
    open();
    // The gate goes with the control that opened it: the method's heading takes the focus.
    expect(methodHeading()).toHaveFocus();
  });

  it.each([
    ['another account', 'someone@example.org'],
    ['an empty canonical email', '   '],
  ])('opens at the method choice for %s', (_case, canonicalEmail) => {
    connectAs(canonicalEmail);
    render(<ResetPasswordPanel user={account()} onClose={vi.fn()} />);
    expect(continueButton()).toBeNull();
    expect(methodHeading()).toBeInTheDocument();
  });

  it('offers no link for a blank contact email and saves a typed password only when both fields match', async () => {
    render(<ResetPasswordPanel user={account({ contactEmail: '  ' })} onClose={vi.fn()} />);
    expect(screen.queryByRole('button', { name: 'Send reset link' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Set a password' }));
    const save = screen.getByRole('button', { name: 'Save password' });
    expect(save).toBeDisabled();
    fireEvent.change(screen.getByLabelText('New password'), { target: { value: ' s3cret ' } });
    fireEvent.change(screen.getByLabelText('Repeat the new password'), { target: { value: ' s3cre' } });
    expect(screen.getByText("The two fields don't match.")).toBeInTheDocument();
    expect(save).toBeDisabled();
    fireEvent.change(screen.getByLabelText('Repeat the new password'), { target: { value: ' s3cret ' } });
    fireEvent.click(save);
    expect(await screen.findByText('Password changed')).toBeInTheDocument();
    expect(bridge.named('set_user_password').map((call) => call.args)).toEqual([
      { email: 'admin@example.org', password: ' s3cret ' },
    ]);
  });

  it('shows a generated password with its warnings and copies it', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.assign(navigator, { clipboard: { writeText } });
    const onClose = vi.fn();
    render(<ResetPasswordPanel user={account()} onClose={onClose} />);
    fireEvent.click(screen.getByRole('button', { name: 'Send reset link' }));
    expect(await screen.findByText('Xy7-generated')).toBeInTheDocument();
    expect(screen.getByText(/only time this password will be shown/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Copy' }));
    expect(await screen.findByRole('button', { name: 'Copied' })).toBeInTheDocument();
    expect(writeText).toHaveBeenCalledWith('Xy7-generated');
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
