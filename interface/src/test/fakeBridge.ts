// Test support: a stand-in for the desktop bridge whose calls the test answers (shared by the area suites).

export interface BridgeCall {
  command: string;
  args: Record<string, unknown>;
  settled: boolean;
  resolve: (value: unknown) => void;
  reject: (failure: unknown) => void;
}

/** Answers a call at once; return a value, throw to fail, or return `undefined` from no route to leave it open. */
export type Routes = Record<string, (args: Record<string, unknown>) => unknown>;

export function installBridge(routes: Routes = {}) {
  const calls: BridgeCall[] = [];
  window.__TARVANE__ = {
    invoke: (command, args) =>
      new Promise((resolve, reject) => {
        const call: BridgeCall = {
          command,
          args,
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
          call.resolve(route(args));
        } catch (failure) {
          call.reject(failure);
        }
      }),
    createChannel: () => 0,
    dropChannel: () => {},
  };
  return {
    calls,
    open: (command?: string) => calls.filter((call) => !call.settled && (!command || call.command === command)),
    named: (command: string) => calls.filter((call) => call.command === command),
  };
}

export const commandError = (code: string, detail: string | null = null) => ({ code, message: code, detail });
