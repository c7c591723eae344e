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

// Commands sent ahead, while the page's script is still starting, keyed by
// command and arguments; the first call of the same command takes the answer.
const sentAhead = new Map<string, Promise<unknown>>();
let sendingAhead = false;

const callKey = (command: string, args: Record<string, unknown>) => `${command} ${JSON.stringify(args)}`;

/**
 * Calls a command or a shell plug-in operation ("plugin:<plugin>|<operation>").
 * Settles once: with the result, or with a CommandError object or a plain text.
 */
export function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  if (sentAhead.size > 0 && !sendingAhead) {
    const key = callKey(command, args);
    const answer = sentAhead.get(key);
    if (answer) {
      sentAhead.delete(key);
      return answer as Promise<T>;
    }
  }
  const shell = bridge();
  const answer = shell ? (shell.invoke(command, args) as Promise<T>) : Promise.reject<T>(BRIDGE_MISSING);
  if (sendingAhead) {
    // Its taker sees a failure; until it is taken, the failure is no unhandled rejection.
    answer.catch(() => {});
    sentAhead.set(callKey(command, args), answer);
  }
  return answer;
}

/**
 * Sends each call's command now; the first later call of the same command with
 * the same arguments takes its answer instead of sending again, once.
 */
export function sendAhead(...calls: ReadonlyArray<() => Promise<unknown>>): void {
  sendingAhead = true;
  try {
    for (const call of calls) void call();
  } finally {
    sendingAhead = false;
  }
}

/**
 * Forgets the answers sent ahead that no call took: once the first screen has
 * mounted, a later call asks again rather than take an answer gone stale.
 */
export function forgetSentAhead(): void {
  sentAhead.clear();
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
