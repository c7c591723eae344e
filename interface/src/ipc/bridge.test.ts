import { afterEach, describe, expect, it } from 'vitest';
import { installBridge } from '@/test/fake-bridge';
import { BRIDGE_MISSING, Channel, invoke } from './bridge';

// The fake bridge answers with the arguments as the shell received them.
const echo = (args: Record<string, unknown>) => args;

afterEach(() => {
  delete window.__TARVANE__;
});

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
