import { vi } from 'vitest';
import type { TarvaneBridge } from '@/ipc/bridge';

export interface Call {
  command: string;
  args: Record<string, unknown>;
  resolve: (value: unknown) => void;
  reject: (failure: unknown) => void;
}

/** A bridge whose calls wait until the test settles them, and whose channels the test feeds. */
export function installHeldBridge() {
  const calls: Call[] = [];
  const channels = new Map<number, (message: unknown) => void>();
  const bridge: TarvaneBridge = {
    invoke: vi.fn(
      (command: string, args: Record<string, unknown>) =>
        new Promise((resolve, reject) => calls.push({ command, args: JSON.parse(JSON.stringify(args)), resolve, reject })),
    ),
    createChannel: vi.fn((onMessage: (message: unknown) => void) => {
      const id = channels.size + 1;
      channels.set(id, onMessage);
      return id;
    }),
    dropChannel: vi.fn(),
  };
  window.__TARVANE__ = bridge;
  const last = (command: string) => {
    const call = calls.filter((candidate) => candidate.command === command).at(-1);
    if (!call) throw new Error(`no call of ${command}`);
    return call;
  };
  const send = (channelArg: unknown, message: unknown) =>
    channels.get(Number(String(channelArg).split(':')[1]))?.(message);
  return { calls, last, send };
}
