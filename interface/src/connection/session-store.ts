import { create } from 'zustand';
import type { SessionPhase } from './types';

interface SessionState {
  phase: SessionPhase;
  reset: () => void;
  disconnect: () => Promise<void>;
  signOut: () => Promise<void>;
}

// The connection flow (connect, sign-in, sign-out, disconnect) fills this store;
// the frame only reads the phase and asks to leave.
export const useSessionStore = create<SessionState>()((set) => ({
  phase: { kind: 'idle' },
  reset: () => set({ phase: { kind: 'idle' } }),
  disconnect: async () => {},
  signOut: async () => {},
}));
