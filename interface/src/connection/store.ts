import { create } from 'zustand';
import { useFeedbackStore } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import * as commands from './commands';
import type { SessionPhase, SessionStatus } from './types';

interface SessionState {
  phase: SessionPhase;
  /** The password of the sign-in in progress, held only while the one-time code is asked for. */
  pendingPassword: string | null;
  reset: () => void;
  connect: (profileId: string) => Promise<void>;
  submitPassword: (password: string) => Promise<void>;
  submitOtp: (otp: string) => Promise<void>;
  disconnect: () => Promise<void>;
  signOut: () => Promise<void>;
}

// One ticket for the whole store: a reply is applied only while no newer action
// (or reset) has started since, so a late answer can never revive an abandoned step.
const tickets = requestTickets();

const clearNotifications = () => useFeedbackStore.getState().reset();

export const useSessionStore = create<SessionState>()((set, get) => {
  // Every phase change goes through here, so the password can outlive the code
  // step only when a caller hands it on explicitly.
  const enter = (phase: SessionPhase, pendingPassword: string | null = null) => set({ phase, pendingPassword });

  const connectedOr = (result: SessionStatus, otherwise: () => void) => {
    if (result.status !== 'connected') return otherwise();
    const { status: _status, ...session } = result;
    enter({ kind: 'connected', session });
  };

  const leave = async (command: () => Promise<unknown>) => {
    const ticket = tickets.take();
    try {
      await command();
    } catch (failure) {
      if (tickets.isCurrent(ticket)) enter({ kind: 'error', message: errorMessage(failure) });
      return;
    }
    if (!tickets.isCurrent(ticket)) return;
    clearNotifications();
    enter({ kind: 'idle' });
  };

  return {
    phase: { kind: 'idle' },
    pendingPassword: null,

    reset: () => {
      tickets.take();
      clearNotifications();
      enter({ kind: 'idle' });
    },

    connect: async (profileId) => {
      const ticket = tickets.take();
      clearNotifications();
      enter({ kind: 'connecting', profileId });
      try {
        const result = await commands.connect(profileId);
        if (!tickets.isCurrent(ticket)) return;
        connectedOr(result, () => enter({ kind: 'needsCredentials', profileId }));
      } catch (failure) {
        if (tickets.isCurrent(ticket)) enter({ kind: 'error', message: errorMessage(failure) });
      }
    },

    submitPassword: async (password) => {
      const { phase } = get();
      if (phase.kind !== 'needsCredentials') return;
      const { profileId } = phase;
      const ticket = tickets.take();
      try {
        const result = await commands.authenticate(profileId, password, null);
        if (!tickets.isCurrent(ticket)) return;
        connectedOr(result, () => enter({ kind: 'needsOtp', profileId }, password));
      } catch (failure) {
        if (tickets.isCurrent(ticket)) enter({ kind: 'needsCredentials', profileId, error: errorMessage(failure) });
      }
    },

    submitOtp: async (otp) => {
      const { phase, pendingPassword: password } = get();
      if (phase.kind !== 'needsOtp' || password === null) return;
      const { profileId } = phase;
      const ticket = tickets.take();
      try {
        const result = await commands.authenticate(profileId, password, otp);
        if (!tickets.isCurrent(ticket)) return;
        connectedOr(result, () => enter({ kind: 'needsOtp', profileId }, password));
      } catch (failure) {
        // The password stays, so another code can be tried.
        if (tickets.isCurrent(ticket)) enter({ kind: 'needsOtp', profileId, error: errorMessage(failure) }, password);
      }
    },

    disconnect: () => leave(commands.disconnect),
    signOut: () => leave(commands.signOut),
  };
});
