import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { nasStatus, noConnection, settings, storedConnection } from './fixtures';
import { useNasStore } from './store';
import { commandError, installBridge } from '@/test/fake-bridge';

const store = () => useNasStore.getState();
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const errorText = (code: string) => i18n.t(`errors.${code}`);

beforeEach(() => useNasStore.setState(useNasStore.getInitialState(), true));

describe('useNasStore commands', () => {
  it.each([
    ['refresh', () => store().refresh(), 'nas_status', {}],
    [
      'save with a password',
      () => store().save(settings, 'pw'),
      'save_nas_connection',
      { input: settings, password: 'pw' },
    ],
    [
      'save without one',
      () => store().save(settings, null),
      'save_nas_connection',
      { input: settings, password: null },
    ],
    ['remove', () => store().remove(), 'delete_nas_connection', {}],
    ['switch off', () => store().setEnabled(false), 'set_nas_enabled', { enabled: false }],
    ['test', () => store().test(settings, null), 'test_nas_connection', { input: settings, password: null, otp: null }],
    ['connect with the stored password', () => store().connect(null), 'nas_connect', { password: null, otp: null }],
    ['disconnect', () => store().disconnect(), 'nas_disconnect', {}],
  ] as const)('%s sends exactly its arguments', async (_case, action, command, args) => {
    const bridge = installBridge();
    void action();
    expect(bridge.calls.map(({ command, args }) => ({ command, args }))).toEqual([{ command, args }]);
  });
});

describe('useNasStore tickets', () => {
  it('drops a superseded save: it returns false and leaves the newer answer standing', async () => {
    const bridge = installBridge();
    const saving = store().save(settings, 'pw');
    const refreshing = store().refresh();
    bridge.last('nas_status').resolve(noConnection);
    await refreshing;
    bridge.last('save_nas_connection').resolve(nasStatus());
    await expect(saving).resolves.toBe(false);
    expect(store()).toMatchObject({ status: noConnection, loading: false, error: null });
  });

  it('drops a superseded failure as well', async () => {
    const bridge = installBridge();
    const switching = store().setEnabled(true);
    const refreshing = store().refresh();
    bridge.last('set_nas_enabled').reject(commandError('nasPasswordMissing'));
    await switching;
    expect(store()).toMatchObject({ loading: true, error: null });
    bridge.last('nas_status').resolve(nasStatus());
    await refreshing;
    expect(store()).toMatchObject({ status: nasStatus(), loading: false, error: null });
  });

  it("drops a sign-in answer that arrives after a remount's refresh", async () => {
    const bridge = installBridge();
    const connecting = store().connect('pw');
    expect(store().phase).toEqual({ kind: 'connecting' });
    const refreshing = store().refresh();
    bridge.last('nas_status').resolve(nasStatus());
    await refreshing;
    expect(store().phase).toEqual({ kind: 'idle' });
    bridge.last('nas_connect').resolve({ status: 'connected' });
    await connecting;
    expect(store().phase).toEqual({ kind: 'idle' });
    expect(bridge.calls.map((call) => call.command)).toEqual(['nas_connect', 'nas_status']);
  });

  it('reports a failed settings command as the translated error and keeps the last status', async () => {
    installBridge({ nas_status: () => nasStatus() });
    await store().refresh();
    installBridge({
      save_nas_connection: () => {
        throw commandError('nasInvalidPath', 'backup');
      },
    });
    await expect(store().save(settings, null)).resolves.toBe(false);
    expect(store()).toMatchObject({
      status: nasStatus(),
      loading: false,
      error: errorText('nasInvalidPath').replace('{{detail}}', 'backup'),
    });
  });
});

describe('useNasStore two-step retry', () => {
  it('signs in with a code: the typed password goes with every code, a refused code keeps it', async () => {
    const bridge = installBridge({ nas_status: () => nasStatus({ connected: true }) });
    const connecting = store().connect('typed');
    bridge.last('nas_connect').resolve({ status: 'needsOtp' });
    await connecting;
    expect(store().phase).toEqual({ kind: 'needsOtp' });

    const wrong = store().submitOtp('111111');
    expect(store().phase).toEqual({ kind: 'connecting' });
    bridge.last('nas_connect').reject(commandError('invalidOtp'));
    await wrong;
    expect(store().phase).toEqual({ kind: 'needsOtp', error: errorText('invalidOtp') });

    const right = store().submitOtp('222222');
    bridge.last('nas_connect').resolve({ status: 'connected' });
    await right;
    expect(bridge.named('nas_connect').map((call) => call.args)).toEqual([
      { password: 'typed', otp: null },
      { password: 'typed', otp: '111111' },
      { password: 'typed', otp: '222222' },
    ]);
    expect(bridge.named('nas_status')).toHaveLength(1);
    expect(store()).toMatchObject({ phase: { kind: 'connected' }, retry: null });

    await store().submitOtp('333333');
    expect(bridge.named('nas_connect')).toHaveLength(3);
  });

  it('tests with a code: the settings that were tested go with it, whatever the form holds now', async () => {
    const bridge = installBridge();
    const testing = store().test(settings, null);
    expect(store().testPhase).toEqual({ kind: 'running' });
    bridge.last('test_nas_connection').resolve({ status: 'needsOtp' });
    await testing;
    expect(store().testPhase).toEqual({ kind: 'needsOtp' });

    const refused = store().submitOtp('111111');
    bridge.last('test_nas_connection').reject(commandError('invalidOtp'));
    await refused;
    expect(store().testPhase).toEqual({ kind: 'failed', message: errorText('invalidOtp') });

    const accepted = store().submitOtp('222222');
    expect(store().testPhase).toEqual({ kind: 'running' });
    bridge.last('test_nas_connection').resolve({ status: 'connected' });
    await accepted;
    expect(
      bridge
        .named('test_nas_connection')
        .slice(1)
        .map((call) => call.args),
    ).toEqual([
      { input: settings, password: null, otp: '111111' },
      { input: settings, password: null, otp: '222222' },
    ]);
    expect(store()).toMatchObject({ testPhase: { kind: 'ok' }, retry: null });
  });

  it.each([
    ['a failed sign-in', () => store().connect(null), 'nas_connect', commandError('invalidCredentials')],
    ['a test that works at once', () => store().test(settings, 'pw'), 'test_nas_connection', { status: 'connected' }],
    ['a delete', () => store().remove(), 'delete_nas_connection', noConnection],
    ['a disconnect', () => store().disconnect(), 'nas_disconnect', null],
  ] as const)('forgets the waiting code step after %s', async (_case, action, command, answer) => {
    const bridge = installBridge({ nas_status: () => nasStatus() });
    const asking = store().connect('typed');
    bridge.last('nas_connect').resolve({ status: 'needsOtp' });
    await asking;
    const ending = action();
    const call = bridge.last(command);
    if (answer !== null && 'code' in answer) call.reject(answer);
    else call.resolve(answer);
    await ending;
    await flush();
    const sent = bridge.calls.length;
    await store().submitOtp('123456');
    expect(bridge.calls).toHaveLength(sent);
  });
});

describe('useNasStore phases', () => {
  it('keeps the sign-in state when switching on and returns to idle when switching off', async () => {
    installBridge({
      nas_status: () => nasStatus({ connected: true }),
      set_nas_enabled: (args) => nasStatus({ connection: storedConnection({ enabled: args.enabled as boolean }) }),
    });
    await store().refresh();
    await store().setEnabled(true);
    expect(store().phase).toEqual({ kind: 'connected' });
    await store().setEnabled(false);
    expect(store()).toMatchObject({ phase: { kind: 'idle' }, status: { connection: { enabled: false } } });
  });

  it('shows a failed disconnect as a sign-in error and a good one by reading the status again', async () => {
    const failing = installBridge({
      nas_disconnect: () => {
        throw commandError('nasUnreachable', 'timeout');
      },
    });
    await store().disconnect();
    expect(store().phase).toEqual({
      kind: 'error',
      message: errorText('nasUnreachable').replace('{{detail}}', 'timeout'),
    });
    expect(failing.calls.map((call) => call.command)).toEqual(['nas_disconnect']);
    const working = installBridge({ nas_status: () => nasStatus(), nas_disconnect: () => null });
    await store().disconnect();
    expect(store()).toMatchObject({ phase: { kind: 'idle' }, status: nasStatus(), loading: false });
    expect(working.calls.map((call) => call.command)).toEqual(['nas_disconnect', 'nas_status']);
  });
});
