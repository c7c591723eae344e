import { vi } from 'vitest';
import type { CommandError } from '@/ipc/errors';

type Handler = (args: Record<string, unknown>) => unknown;

/** Installs a desktop bridge whose commands answer from the given handlers; returns its invoke mock. */
export function mockBridge(handlers: Record<string, Handler>) {
  const invoke = vi.fn(async (command: string, args: Record<string, unknown>) => {
    const handler = handlers[command];
    if (!handler) throw `unexpected command ${command}`;
    return handler(args);
  });
  window.__TARVANE__ = { invoke, createChannel: vi.fn(() => 1), dropChannel: vi.fn() };
  return invoke;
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
