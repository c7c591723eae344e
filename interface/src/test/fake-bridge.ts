// Test support: a stand-in for the desktop bridge that the shell injects, with
// calls the test answers by route or settles by hand, and channels it can feed.
import { vi } from 'vitest';
import type { TarvaneBridge } from '@/ipc/bridge';
import type { CommandError } from '@/ipc/errors';

export interface BridgeCall {
  command: string;
  /** The arguments as the shell receives them: JSON, a channel in its text form. */
  args: Record<string, unknown>;
  settled: boolean;
  resolve: (value: unknown) => void;
  reject: (failure: unknown) => void;
}

/**
 * Answers a command at once: return a value (or a promise of one), throw to fail.
 * A command without a route stays open until the test settles it.
 */
export type Routes = Record<string, (args: Record<string, unknown>) => unknown>;

export type FakeBridge = ReturnType<typeof installBridge>;

export function installBridge(routes: Routes = {}) {
  const calls: BridgeCall[] = [];
  const channels = new Map<number, (message: unknown) => void>();

  const invoke = vi.fn(
    (command: string, args: Record<string, unknown>) =>
      new Promise<unknown>((resolve, reject) => {
        const call: BridgeCall = {
          command,
          args: JSON.parse(JSON.stringify(args)) as Record<string, unknown>,
          settled: false,
          resolve: (value) => {
            call.settled = true;
            resolve(value);
          },
          reject: (failure) => {
            call.settled = true;
            reject(failure);
          },
        };
        calls.push(call);
        const route = routes[command];
        if (!route) return;
        try {
          call.resolve(route(call.args));
        } catch (failure) {
          call.reject(failure);
        }
      }),
  );
  const bridge: TarvaneBridge = {
    invoke,
    createChannel: vi.fn((onMessage: (message: unknown) => void) => {
      const id = channels.size + 1;
      channels.set(id, onMessage);
      return id;
    }),
    dropChannel: vi.fn(),
  };
  window.__TARVANE__ = bridge;

  const named = (command: string) => calls.filter((call) => call.command === command);
  return {
    invoke,
    calls,
    named,
    /** The calls not settled yet, of one command or of all. */
    open: (command?: string) => calls.filter((call) => !call.settled && (!command || call.command === command)),
    last: (command: string) => {
      const call = named(command).at(-1);
      if (!call) throw new Error(`no call of ${command}`);
      return call;
    },
    /** Delivers a message on the channel that a call carried as this argument. */
    send: (channelArg: unknown, message: unknown) => channels.get(Number(String(channelArg).split(':')[1]))?.(message),
  };
}

export function commandError(code: string, detail: string | null = null): CommandError {
  return { code, message: `natív hiba: ${code}`, detail };
}

/** A reply the test settles by hand, to put replies in any order. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((onResolve, onReject) => {
    resolve = onResolve;
    reject = onReject;
  });
  return { promise, resolve, reject };
}
