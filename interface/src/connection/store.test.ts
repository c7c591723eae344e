import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { notify, useFeedbackStore } from '@/feedback/store';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import { useSessionStore } from './store';
import type { ConnectedSession, SessionStatus } from './types';

const PROFILE = '8f1d3c2a-5b6e-4f70-9a81-b2c3d4e5f607';

const session: ConnectedSession = {
  profileId: PROFILE,
  profileName: 'Head office',
  baseUrl: 'https://files.example.com/',
  username: 'admin@example.com',
  canonicalEmail: 'admin@example.com',
  serverVersion: '11.0.12',
  edition: 'pro',
  features: ['seafile-basic'],
};
const connected: SessionStatus = { status: 'connected', ...session };

const store = () => useSessionStore.getState();
const toastCount = () => useFeedbackStore.getState().toasts.length;

beforeEach(() => {
  useSessionStore.getState().reset();
});

afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('useSessionStore', () => {
  it('signs in with password and code, keeping the password only for the code step', async () => {
    const codes: Array<[string, string, unknown]> = [];
    const { invoke } = installBridge({
      connect: () => ({ status: 'needsCredentials' }),
      authenticate: ({ password, otp }) => {
        codes.push([String(password), String(otp), otp]);
        if (otp === null) return { status: 'needsOtp' };
        if (otp === 'abc') throw commandError('invalidOtp');
        return connected;
      },
    });
    notify('left from before');

    await store().connect(PROFILE);
    expect(invoke).toHaveBeenCalledWith('connect', { profileId: PROFILE });
    expect(store().phase).toEqual({ kind: 'needsCredentials', profileId: PROFILE });
    expect(toastCount()).toBe(0);

    await store().submitPassword('s3cret');
    expect(invoke).toHaveBeenLastCalledWith('authenticate', { profileId: PROFILE, password: 's3cret', otp: null });
    expect(store().phase).toEqual({ kind: 'needsOtp', profileId: PROFILE });
    expect(store().pendingPassword).toBe('s3cret');

    // A wrong code (three letters, sent as typed) keeps the password for the next try.
    await store().submitOtp('abc');
    expect(store().phase).toEqual({
      kind: 'needsOtp',
      profileId: PROFILE,
      error: 'Incorrect or expired one-time code.',
    });
    expect(store().pendingPassword).toBe('s3cret');

    await store().submitOtp('123456');
    expect(store().phase).toEqual({ kind: 'connected', session });
    expect(store().pendingPassword).toBeNull();
    expect(codes).toEqual([
      ['s3cret', 'null', null],
      ['s3cret', 'abc', 'abc'],
      ['s3cret', '123456', '123456'],
    ]);
  });

  it('connects at once with a stored token, and acts only in the phase it belongs to', async () => {
    const { invoke } = installBridge({ connect: () => connected });
    await store().submitPassword('ignored');
    await store().submitOtp('ignored');
    expect(invoke).not.toHaveBeenCalled();

    await store().connect(PROFILE);
    expect(store().phase).toEqual({ kind: 'connected', session });
  });

  it('turns failures into the phase their step belongs to', async () => {
    installBridge({
      connect: () => {
        throw commandError('network', 'timed out');
      },
    });
    await store().connect(PROFILE);
    expect(store().phase).toEqual({ kind: 'error', message: 'The server could not be reached: timed out' });

    installBridge({
      connect: () => ({ status: 'needsCredentials' }),
      authenticate: () => {
        throw commandError('invalidCredentials');
      },
    });
    await store().connect(PROFILE);
    await store().submitPassword('wrong');
    expect(store().phase).toEqual({
      kind: 'needsCredentials',
      profileId: PROFILE,
      error: 'Incorrect username or password.',
    });
    expect(store().pendingPassword).toBeNull();
  });

  it('drops a reply that arrives after reset or after a newer action', async () => {
    const signIn = deferred<SessionStatus>();
    const firstConnect = deferred<SessionStatus>();
    let connects = 0;
    installBridge({
      connect: () => (++connects === 1 ? firstConnect.promise : { status: 'needsCredentials' }),
      authenticate: () => signIn.promise,
    });

    const stale = store().connect('00000000-0000-4000-8000-000000000001');
    await store().connect(PROFILE);
    firstConnect.resolve(connected);
    await stale;
    expect(store().phase).toEqual({ kind: 'needsCredentials', profileId: PROFILE });

    const pending = store().submitPassword('s3cret');
    store().reset();
    expect(store().phase).toEqual({ kind: 'idle' });
    signIn.resolve({ status: 'needsOtp' });
    await pending;
    expect(store().phase).toEqual({ kind: 'idle' });
    expect(store().pendingPassword).toBeNull();
  });

  describe.each([
    ['disconnect', 'disconnect'],
    ['signOut', 'sign_out'],
  ] as const)('%s', (action, command) => {
    const enterConnected = () => useSessionStore.setState({ phase: { kind: 'connected', session } });

    it('returns to the list and clears the notifications on success', async () => {
      const { invoke } = installBridge({ [command]: () => null });
      enterConnected();
      notify('Connection saved.');
      await store()[action]();
      expect(invoke).toHaveBeenCalledWith(command, {});
      expect(store().phase).toEqual({ kind: 'idle' });
      expect(toastCount()).toBe(0);
    });

    it('shows the error screen and keeps the notifications on failure', async () => {
      installBridge({
        [command]: () => {
          throw commandError('keyringError', 'locked');
        },
      });
      enterConnected();
      notify('Connection saved.');
      await store()[action]();
      expect(store().phase).toEqual({ kind: 'error', message: 'Secure storage error: locked' });
      expect(toastCount()).toBe(1);
    });
  });
});
