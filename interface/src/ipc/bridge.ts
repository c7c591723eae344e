/** What the native shell injects at document start, for our own origin only. */
export interface TarvaneBridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  createChannel(onMessage: (message: unknown) => void): number;
  dropChannel(id: number): void;
}

declare global {
  interface Window {
    __TARVANE__?: TarvaneBridge;
  }
}

export const BRIDGE_MISSING = 'The desktop bridge is not available: the interface is not running inside Tarvane Admin';

function bridge(): TarvaneBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__TARVANE__;
}

/**
 * Calls a command or a shell plug-in operation ("plugin:<plugin>|<operation>").
 * Settles once: with the result, or with a CommandError object or a plain text.
 */
export function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const shell = bridge();
  if (!shell) return Promise.reject(BRIDGE_MISSING);
  return shell.invoke(command, args) as Promise<T>;
}

/**
 * A message channel for one call, passed as an argument. The shell delivers each
 * message once, in order, to the handler set at the moment of delivery.
 */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onMessage: (message: T) => void = () => {}) {
    const shell = bridge();
    if (!shell) throw BRIDGE_MISSING;
    this.onmessage = onMessage;
    this.id = shell.createChannel((message) => this.onmessage(message as T));
  }

  /** The form in which the shell recognises a channel among the arguments. */
  toJSON(): string {
    return `__CHANNEL__:${this.id}`;
  }
}
