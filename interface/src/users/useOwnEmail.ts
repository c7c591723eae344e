import { useSessionStore } from '@/connection/store';

/** The canonical email of the connected session, or null when no session is connected. */
export function useOwnEmail(): string | null {
  return useSessionStore((state) => (state.phase.kind === 'connected' ? state.phase.session.canonicalEmail : null));
}
