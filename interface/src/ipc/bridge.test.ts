import { afterEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_MISSING, Channel, invoke, type TarvaneBridge } from './bridge';

function installBridge(): TarvaneBridge & { deliver: (id: number, message: unknown) => void } {
  const handlers = new Map<number, (message: unknown) => void>();
  const bridge = {
    invoke: vi.fn(async (_command: string, args: Record<string, unknown>) => JSON.parse(JSON.stringify(args))),
    createChannel: vi.fn((onMessage: (message: unknown) => void) => {
      const id = handlers.size + 7;
      handlers.set(id, onMessage);
      return id;
    }),
    dropChannel: vi.fn(),
    deliver: (id: number, message: unknown) => handlers.get(id)?.(message),
  };
  window.__TARVANE__ = bridge;
  return bridge;
}

afterEach(() => {
  delete window.__TARVANE__;
});

describe('invoke', () => {
  it('rejects with a plain text outside the desktop program', async () => {
    await expect(invoke('list_profiles')).rejects.toBe(BRIDGE_MISSING);
    expect(() => new Channel()).toThrow();
  });

  it('passes the name and an empty argument object through, and the result back', async () => {
    const bridge = installBridge();
    await expect(invoke('plugin:app|version')).resolves.toEqual({});
    expect(bridge.invoke).toHaveBeenCalledWith('plugin:app|version', {});
  });

  it('passes a failure value through unchanged', async () => {
    const bridge = installBridge();
    const failure = { code: 'network', message: 'm', detail: 'd' };
    vi.mocked(bridge.invoke).mockRejectedValueOnce(failure);
    await expect(invoke('list_users', { page: 1, perPage: 25 })).rejects.toBe(failure);
  });
});

describe('Channel', () => {
  it('travels as its text form and delivers to the handler set at delivery time', async () => {
    const bridge = installBridge();
    const first: unknown[] = [];
    const second: unknown[] = [];
    const channel = new Channel((message) => first.push(message));
    expect(await invoke('list_share_map', { onProgress: channel })).toEqual({ onProgress: `__CHANNEL__:${channel.id}` });
    bridge.deliver(channel.id, 1);
    channel.onmessage = (message) => second.push(message);
    bridge.deliver(channel.id, 2);
    expect(first).toEqual([1]);
    expect(second).toEqual([2]);
  });
});
