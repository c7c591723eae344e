import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import {
  checkForUpdate,
  downloadUpdate,
  installUpdate,
  programVersion,
  restartProgram,
  type DownloadEvent,
  type UpdateHandle,
} from './commands';
import { releaseNotesByLanguage, type NotesByLanguage } from './release-notes';

export type UpdatePhase =
  | { kind: 'idle' }
  | { kind: 'checking' }
  | { kind: 'available'; version: string; notes: string | null; notesByLang: NotesByLanguage | null }
  | { kind: 'downloading'; percent: number | null }
  | { kind: 'ready'; version: string }
  | { kind: 'failed'; message: string };

/** The update the last check found and, once downloaded, the package install needs. */
export interface PendingUpdate {
  handle: UpdateHandle;
  bytesRid: number | null;
}

interface UpdatesState {
  version: string | null;
  phase: UpdatePhase;
  pending: PendingUpdate | null;
  loadVersion: () => Promise<void>;
  /** Looks for a newer release; `silent` keeps a failure off the screen. */
  check: (options?: { silent?: boolean }) => Promise<void>;
  download: () => Promise<void>;
  install: () => Promise<void>;
}

// A newer check or download voids every older one, whatever its kind.
const tickets = requestTickets();

export const useUpdatesStore = create<UpdatesState>()((set, get) => ({
  version: null,
  phase: { kind: 'idle' },
  pending: null,

  loadVersion: async () => {
    try {
      set({ version: await programVersion() });
    } catch {
      set({ version: null });
    }
  },

  check: async ({ silent = false } = {}) => {
    const ticket = tickets.take();
    set({ phase: { kind: 'checking' } });
    try {
      const update = await checkForUpdate();
      if (!tickets.isCurrent(ticket)) return;
      if (!update) {
        set({ pending: null, phase: { kind: 'idle' } });
        return;
      }
      set({
        pending: { handle: update, bytesRid: null },
        phase: {
          kind: 'available',
          version: update.version,
          notes: update.body ?? null,
          notesByLang: releaseNotesByLanguage(update.rawJson),
        },
      });
    } catch (failure) {
      if (!tickets.isCurrent(ticket)) return;
      set({ pending: null });
      if (silent) {
        console.warn('[updates] a háttér-ellenőrzés nem sikerült:', failure);
        set({ phase: { kind: 'idle' } });
      } else {
        set({ phase: { kind: 'failed', message: errorMessage(failure) } });
      }
    }
  },

  download: async () => {
    const { pending, phase } = get();
    if (!pending || phase.kind !== 'available') return;
    const { version } = phase;
    const ticket = tickets.take();
    set({ phase: { kind: 'downloading', percent: null } });
    let total = 0;
    let received = 0;
    const onEvent = (message: DownloadEvent) => {
      if (!tickets.isCurrent(ticket)) return;
      if (message.event === 'Started') {
        total = (message.data as { contentLength?: number | null } | undefined)?.contentLength ?? 0;
      } else if (message.event === 'Progress') {
        received += (message.data as { chunkLength: number }).chunkLength;
        const percent = total > 0 ? Math.min(100, Math.round((received * 100) / total)) : null;
        set({ phase: { kind: 'downloading', percent } });
      }
    };
    try {
      const bytesRid = await downloadUpdate(pending.handle.rid, onEvent);
      if (!tickets.isCurrent(ticket)) return;
      set({ pending: { ...pending, bytesRid }, phase: { kind: 'ready', version } });
    } catch (failure) {
      if (!tickets.isCurrent(ticket)) return;
      set({ phase: { kind: 'failed', message: errorMessage(failure) } });
    }
  },

  install: async () => {
    const { pending, phase } = get();
    if (!pending || pending.bytesRid === null || phase.kind !== 'ready') return;
    try {
      await installUpdate(pending.handle.rid, pending.bytesRid);
      await restartProgram();
    } catch (failure) {
      set({ phase: { kind: 'failed', message: errorMessage(failure) } });
    }
  },
}));
