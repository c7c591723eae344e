// Test support: a desktop bridge whose calls are answered by routes or held for the test to settle.

export interface HeldCall {
  command: string;
  args: Record<string, unknown>;
  resolve: (value: unknown) => void;
  reject: (failure: unknown) => void;
}

/** Answers a call at once: return a value, or throw to fail it. Commands without a route wait. */
export type Routes = Record<string, ((args: Record<string, unknown>) => unknown) | undefined>;

export function installBridge(routes: Routes = {}) {
  const calls: HeldCall[] = [];
  window.__TARVANE__ = {
    invoke: (command, args) =>
      new Promise((resolve, reject) => {
        // A copy, as the real bridge serialises the arguments when called.
        const call = { command, args: JSON.parse(JSON.stringify(args)) as Record<string, unknown>, resolve, reject };
        calls.push(call);
        const route = routes[command];
        if (!route) return;
        try {
          resolve(route(call.args));
        } catch (failure) {
          reject(failure);
        }
      }),
    createChannel: () => 0,
    dropChannel: () => {},
  };
  const named = (command: string) => calls.filter((call) => call.command === command);
  const last = (command: string) => {
    const call = named(command).at(-1);
    if (!call) throw new Error(`no call of ${command}`);
    return call;
  };
  return { calls, named, last, commands: () => calls.map((call) => call.command) };
}

export const commandError = (code: string, detail: string | null = null) => ({
  code,
  message: `natív hiba: ${code}`,
  detail,
});
