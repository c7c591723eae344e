import { describe, expect, it } from 'vitest';
import { installBridge } from '@/test/fake-bridge';
import { BRIDGE_MISSING, Channel, forgetSentAhead, invoke, sendAhead } from './bridge';

// The fake bridge answers with the arguments as the shell received them.
const echo = (args: Record<string, unknown>) => args;

describe('invoke', () => {
  it('rejects with a plain text outside the desktop program', async () => {
    await expect(invoke('list_profiles')).rejects.toBe(BRIDGE_MISSING);
    expect(() => new Channel()).toThrow();
  });

  it('passes the name and an empty argument object through, and the result back', async () => {
    const bridge = installBridge({ 'plugin:app|version': echo });
    await expect(invoke('plugin:app|version')).resolves.toEqual({});
    expect(bridge.invoke).toHaveBeenCalledWith('plugin:app|version', {});
  });

  it('passes a failure value through unchanged', async () => {
    const failure = { code: 'network', message: 'm', detail: 'd' };
    installBridge({
      list_users: () => {
        throw failure;
      },
    });
    await expect(invoke('list_users', { page: 1, perPage: 25 })).rejects.toBe(failure);
  });
});

describe('sendAhead', () => {
  it('sends at once, and the first call with the same arguments takes the answer; later calls send again', async () => {
    let answers = 0;
    const bridge = installBridge({ list_profiles: () => ++answers, list_users: echo });
    sendAhead(
      () => invoke('list_profiles', {}),
      () => invoke('list_users', { page: 1 }),
    );
    expect(bridge.invoke).toHaveBeenCalledTimes(2);

    await expect(invoke('list_users', { page: 2 })).resolves.toEqual({ page: 2 });
    await expect(invoke('list_profiles', {})).resolves.toBe(1);
    await expect(invoke('list_profiles', {})).resolves.toBe(2);
    await expect(invoke('list_users', { page: 1 })).resolves.toEqual({ page: 1 });
    expect(bridge.invoke).toHaveBeenCalledTimes(4);
  });

  it('keeps a failure sent ahead for the call that takes it', async () => {
    const failure = { code: 'databaseError', message: 'm', detail: 'd' };
    installBridge({
      list_profiles: () => {
        throw failure;
      },
    });
    sendAhead(() => invoke('list_profiles', {}));
    await new Promise((settle) => setTimeout(settle, 0));
    await expect(invoke('list_profiles', {})).rejects.toBe(failure);
  });

  it('asks again once the answers no call took are forgotten', async () => {
    let answers = 0;
    const bridge = installBridge({ list_profiles: () => ++answers });
    sendAhead(() => invoke('list_profiles', {}));
    forgetSentAhead();
    await expect(invoke('list_profiles', {})).resolves.toBe(2);
    expect(bridge.invoke).toHaveBeenCalledTimes(2);
  });
});

describe('Channel', () => {
  it('travels as its text form and delivers to the handler set at delivery time', async () => {
    const bridge = installBridge({ list_share_map: echo });
    const first: unknown[] = [];
    const second: unknown[] = [];
    const channel = new Channel((message) => first.push(message));
    expect(await invoke('list_share_map', { onProgress: channel })).toEqual({
      onProgress: `__CHANNEL__:${channel.id}`,
    });
    bridge.send(channel.toJSON(), 1);
    channel.onmessage = (message) => second.push(message);
    bridge.send(channel.toJSON(), 2);
    expect(first).toEqual([1]);
    expect(second).toEqual([2]);
  });
});
