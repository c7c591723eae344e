import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import { useSessionStore } from './store';
import { SignInForm } from './SignInForm';
import type { Profile, SessionStatus } from './types';

const office: Profile = {
  id: '8f1d3c2a-5b6e-4f70-9a81-b2c3d4e5f607',
  name: 'Head office',
  baseUrl: 'https://files.example.com/',
  username: 'admin@example.com',
  lastConnectedAt: null,
  diskCapacityBytes: null,
};

const phase = () => useSessionStore.getState().phase;
const startSignIn = () =>
  act(() => useSessionStore.setState({ phase: { kind: 'needsCredentials', profileId: office.id } }));

beforeEach(() => {
  useSessionStore.getState().reset();
});

afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('SignInForm', () => {
  it('renders nothing outside the sign-in phases', () => {
    installBridge({ list_profiles: () => [office] });
    const { container } = render(<SignInForm />);
    expect(container).toBeEmptyDOMElement();
  });

  it('asks for the password, then for the code, emptying each field and showing a wrong code', async () => {
    installBridge({
      list_profiles: () => [office],
      authenticate: ({ otp }) => {
        if (otp === null) return { status: 'needsOtp' };
        throw commandError('invalidOtp');
      },
    });
    startSignIn();
    render(<SignInForm />);
    expect(await screen.findByText('Head office')).toBeInTheDocument();
    expect(screen.getByTitle('admin@example.com')).toBeInTheDocument();

    const password = screen.getByLabelText('Password');
    expect(password).toHaveFocus();
    fireEvent.change(password, { target: { value: 's3cret' } });
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));

    const code = await screen.findByLabelText('One-time code');
    expect(code).toHaveFocus();
    expect(code).toHaveAttribute('autocomplete', 'one-time-code');
    expect(code).toHaveAttribute('inputmode', 'numeric');
    expect(screen.getByRole('heading', { name: 'Verify' })).toBeInTheDocument();

    // Verify waits for a code, as the NAS's does; any text is one, blanks too, sent as typed.
    const verify = screen.getByRole('button', { name: 'Verify' });
    expect(verify).toBeDisabled();
    fireEvent.change(code, { target: { value: '   ' } });
    expect(verify).toBeEnabled();
    fireEvent.change(code, { target: { value: '000000' } });
    expect(verify).toBeEnabled();
    verify.focus();
    fireEvent.click(verify);
    expect(await screen.findByRole('alert')).toHaveTextContent('Incorrect or expired one-time code.');
    // The emptied field is marked with the refusal and has the focus for the next code.
    const refused = screen.getByLabelText('One-time code');
    expect(refused).toHaveValue('');
    expect(refused).toHaveAttribute('aria-invalid', 'true');
    expect(refused).toHaveAccessibleDescription(/^Incorrect or expired one-time code\./);
    expect(refused).toHaveFocus();
    expect(useSessionStore.getState().pendingPassword).toBe('s3cret');
  });

  it('leaves the focus where the user moved it while the server answered, as the code field comes and after a refusal', async () => {
    const password = deferred<SessionStatus>();
    const code = deferred<SessionStatus>();
    installBridge({
      list_profiles: () => [office],
      authenticate: ({ otp }) => (otp === null ? password : code).promise,
    });
    startSignIn();
    render(
      <>
        <SignInForm />
        <input aria-label="Elsewhere" />
      </>,
    );
    const elsewhere = screen.getByLabelText('Elsewhere');
    fireEvent.change(screen.getByLabelText('Password'), { target: { value: 's3cret' } });
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    elsewhere.focus();
    await act(async () => password.resolve({ status: 'needsOtp' }));
    expect(screen.getByLabelText('One-time code')).toBeInTheDocument();
    expect(elsewhere).toHaveFocus();

    fireEvent.change(screen.getByLabelText('One-time code'), { target: { value: '123456' } });
    fireEvent.click(screen.getByRole('button', { name: 'Verify' }));
    elsewhere.focus();
    await act(async () => code.reject(commandError('invalidOtp')));
    expect(screen.getByRole('alert')).toHaveTextContent('Incorrect or expired one-time code.');
    expect(elsewhere).toHaveFocus();
  });

  it('cancels a running sign-in at once; its late reply changes nothing', async () => {
    const reply = deferred<SessionStatus>();
    installBridge({
      list_profiles: () => {
        throw commandError('databaseError', 'busy');
      },
      authenticate: () => reply.promise,
    });
    startSignIn();
    render(<SignInForm />);
    fireEvent.change(screen.getByLabelText('Password'), { target: { value: 's3cret' } });
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Sign in' })).toBeDisabled());

    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(phase()).toEqual({ kind: 'idle' });
    await act(async () => reply.resolve({ status: 'needsOtp' }));
    expect(phase()).toEqual({ kind: 'idle' });
  });

  it("heads the form with the profile signed in to, shows none of a former one's, and a failed list only leaves the box out", async () => {
    const branch: Profile = { ...office, id: 'b5c6d7e8-0000-4000-8000-000000000001', name: 'Branch' };
    const bridge = installBridge();
    startSignIn();
    render(<SignInForm />);
    act(() => useSessionStore.setState({ phase: { kind: 'needsCredentials', profileId: branch.id } }));
    await act(async () => bridge.named('list_profiles')[1]!.resolve([office, branch]));
    await act(async () => bridge.named('list_profiles')[0]!.resolve([office, branch]));
    expect(screen.getByText('Branch')).toBeInTheDocument();
    expect(screen.queryByText('Head office')).not.toBeInTheDocument();

    act(() => useSessionStore.setState({ phase: { kind: 'needsCredentials', profileId: office.id } }));
    expect(screen.queryByText('Branch')).not.toBeInTheDocument();
    await act(async () => bridge.named('list_profiles')[2]!.reject(commandError('databaseError', 'busy')));
    expect(screen.queryByText('Head office')).not.toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(screen.getByLabelText('Password')).toBeInTheDocument();
  });
});
