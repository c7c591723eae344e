import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import * as commands from './commands';
import type { NasConnectionInputDto, NasPhase, NasStatusDto, NasTestPhase } from './types';

/** What a second attempt with a two-step code needs; the code itself is never kept. */
export type NasRetry =
  | { flow: 'connect'; password: string | null }
  | { flow: 'test'; password: string | null; input: NasConnectionInputDto };

interface NasState {
  status: NasStatusDto | null;
  loading: boolean;
  error: string | null;
  phase: NasPhase;
  testPhase: NasTestPhase;
  /** Read by the store alone. */
  retry: NasRetry | null;
  refresh: () => Promise<void>;
  /** True once the settings are stored and this answer was the newest. */
  save: (input: NasConnectionInputDto, password: string | null) => Promise<boolean>;
  remove: () => Promise<void>;
  setEnabled: (enabled: boolean) => Promise<void>;
  test: (input: NasConnectionInputDto, password: string | null) => Promise<void>;
  connect: (password: string | null) => Promise<void>;
  submitOtp: (code: string) => Promise<void>;
  disconnect: () => Promise<void>;
}

// One ticket for every action: an answer is applied only while no other action
// has started since, so the newest action always has the last word.
const tickets = requestTickets();

// The store outlives the page and every Seafile session: nothing resets it.
export const useNasStore = create<NasState>()((set, get) => {
  /** Runs one settings command: loading while it runs, its failure as the page's error. */
  const settingsCommand = async (
    call: () => Promise<NasStatusDto>,
    applied: (status: NasStatusDto) => Partial<NasState>,
  ) => {
    const ticket = tickets.take();
    set({ loading: true, error: null });
    try {
      const status = await call();
      if (!tickets.isCurrent(ticket)) return false;
      set({ status, loading: false, ...applied(status) });
      return true;
    } catch (failure) {
      if (tickets.isCurrent(ticket)) set({ loading: false, error: errorMessage(failure) });
      return false;
    }
  };

  const signedIn = () => {
    set({ retry: null, phase: { kind: 'connected' } });
    return get().refresh();
  };

  return {
    status: null,
    loading: false,
    error: null,
    phase: { kind: 'idle' },
    testPhase: { kind: 'idle' },
    retry: null,

    refresh: async () => {
      await settingsCommand(commands.nasStatus, (status) => ({
        phase: status.connected ? { kind: 'connected' } : { kind: 'idle' },
      }));
    },

    save: (input, password) =>
      settingsCommand(
        () => commands.saveNasConnection(input, password),
        () => ({ testPhase: { kind: 'idle' } }),
      ),

    remove: async () => {
      await settingsCommand(commands.deleteNasConnection, () => ({
        retry: null,
        phase: { kind: 'idle' },
        testPhase: { kind: 'idle' },
      }));
    },

    setEnabled: async (enabled) => {
      await settingsCommand(
        () => commands.setNasEnabled(enabled),
        () => (enabled ? {} : { phase: { kind: 'idle' } }),
      );
    },

    test: async (input, password) => {
      const ticket = tickets.take();
      set({ testPhase: { kind: 'running' } });
      try {
        const result = await commands.testNasConnection(input, password, null);
        if (!tickets.isCurrent(ticket)) return;
        if (result.status === 'needsOtp') {
          set({ retry: { flow: 'test', password, input }, testPhase: { kind: 'needsOtp' } });
        } else {
          set({ retry: null, testPhase: { kind: 'ok' } });
        }
      } catch (failure) {
        if (tickets.isCurrent(ticket))
          set({ retry: null, testPhase: { kind: 'failed', message: errorMessage(failure) } });
      }
    },

    connect: async (password) => {
      const ticket = tickets.take();
      set({ phase: { kind: 'connecting' } });
      try {
        const result = await commands.nasConnect(password, null);
        if (!tickets.isCurrent(ticket)) return;
        if (result.status === 'needsOtp') {
          set({ retry: { flow: 'connect', password }, phase: { kind: 'needsOtp' } });
          return;
        }
        await signedIn();
      } catch (failure) {
        if (tickets.isCurrent(ticket)) set({ retry: null, phase: { kind: 'error', message: errorMessage(failure) } });
      }
    },

    submitOtp: async (code) => {
      const { retry } = get();
      if (retry === null) return;
      const ticket = tickets.take();
      if (retry.flow === 'connect') {
        set({ phase: { kind: 'connecting' } });
        try {
          const result = await commands.nasConnect(retry.password, code);
          if (!tickets.isCurrent(ticket)) return;
          if (result.status === 'needsOtp') set({ phase: { kind: 'needsOtp' } });
          else await signedIn();
        } catch (failure) {
          // The retry data stays, so another code can be typed.
          if (tickets.isCurrent(ticket)) set({ phase: { kind: 'needsOtp', error: errorMessage(failure) } });
        }
        return;
      }
      set({ testPhase: { kind: 'running' } });
      try {
        const result = await commands.testNasConnection(retry.input, retry.password, code);
        if (!tickets.isCurrent(ticket)) return;
        if (result.status === 'needsOtp') set({ testPhase: { kind: 'needsOtp' } });
        else set({ retry: null, testPhase: { kind: 'ok' } });
      } catch (failure) {
        if (tickets.isCurrent(ticket)) set({ testPhase: { kind: 'failed', message: errorMessage(failure) } });
      }
    },

    disconnect: async () => {
      const ticket = tickets.take();
      try {
        await commands.nasDisconnect();
      } catch (failure) {
        if (tickets.isCurrent(ticket)) set({ phase: { kind: 'error', message: errorMessage(failure) } });
        return;
      }
      if (!tickets.isCurrent(ticket)) return;
      set({ retry: null, phase: { kind: 'idle' } });
      await get().refresh();
    },
  };
});
