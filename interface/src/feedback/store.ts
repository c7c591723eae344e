import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';

export const MAX_VISIBLE_TOASTS = 3;
export const TOAST_LIFETIME_MS = 8000;

export interface UndoAction {
  /** Performs the inverse through the commands; fails when it did not fully succeed. */
  run: () => Promise<unknown>;
  undoneMessage: string;
}

export interface Toast {
  id: number;
  tone: 'success' | 'undoError';
  message: string;
  undo: UndoAction | null;
  undoRunning: boolean;
}

interface FeedbackState {
  toasts: Toast[];
  queue: Toast[];
  push: (message: string, undo?: UndoAction) => void;
  dismiss: (id: number) => void;
  hold: (id: number) => void;
  release: (id: number) => void;
  runUndo: (id: number) => Promise<void>;
  reset: () => void;
}

// Ids grow for the whole run, across resets, so a late timer or undo can never
// touch a newer toast.
let lastId = 0;
const timers = new Map<number, ReturnType<typeof setTimeout>>();
// The toasts under the pointer or holding the focus: an undo that ends meanwhile starts no timer on them.
const held = new Set<number>();

function cancelExpiry(id: number): void {
  const timer = timers.get(id);
  if (timer !== undefined) clearTimeout(timer);
  timers.delete(id);
}

export const useFeedbackStore = create<FeedbackState>()((set, get) => {
  const startExpiry = (id: number, extraMs = 0) => {
    cancelExpiry(id);
    timers.set(
      id,
      setTimeout(() => {
        timers.delete(id);
        get().dismiss(id);
      }, TOAST_LIFETIME_MS + extraMs),
    );
  };

  const visible = (id: number) => get().toasts.find((toast) => toast.id === id);

  const update = (id: number, change: Partial<Toast>) =>
    set((state) => ({ toasts: state.toasts.map((toast) => (toast.id === id ? { ...toast, ...change } : toast)) }));

  return {
    toasts: [],
    queue: [],

    push: (message, undo) => {
      lastId += 1;
      const toast: Toast = { id: lastId, tone: 'success', message, undo: undo ?? null, undoRunning: false };
      const before = get().toasts.length;
      if (before < MAX_VISIBLE_TOASTS) {
        set((state) => ({ toasts: [...state.toasts, toast] }));
        // A burst expires in the order it came: 8000, 8001, 8002 ms.
        startExpiry(toast.id, before);
      } else {
        set((state) => ({ queue: [...state.queue, toast] }));
      }
    },

    dismiss: (id) => {
      cancelExpiry(id);
      held.delete(id);
      const { toasts, queue } = get();
      if (!toasts.some((toast) => toast.id === id)) {
        set({ queue: queue.filter((toast) => toast.id !== id) });
        return;
      }
      const [next, ...waiting] = queue;
      const remaining = toasts.filter((toast) => toast.id !== id);
      set({ toasts: next ? [...remaining, next] : remaining, queue: waiting });
      if (next) startExpiry(next.id);
    },

    hold: (id) => {
      if (!visible(id)) return;
      cancelExpiry(id);
      held.add(id);
    },

    release: (id) => {
      held.delete(id);
      const toast = visible(id);
      // An undo error stays until closed; a running undo keeps its toast until it
      // ends, so that a slow undo's failure is still seen.
      if (!toast || toast.tone === 'undoError' || toast.undoRunning) return;
      startExpiry(id);
    },

    runUndo: async (id) => {
      const toast = visible(id);
      if (!toast || !toast.undo || toast.undoRunning) return;
      const { run, undoneMessage } = toast.undo;
      cancelExpiry(id);
      update(id, { undoRunning: true });
      try {
        await run();
      } catch (failure) {
        if (!visible(id)) return;
        update(id, { tone: 'undoError', message: errorMessage(failure), undo: null, undoRunning: false });
        return;
      }
      if (!visible(id)) return;
      update(id, { message: undoneMessage, undo: null, undoRunning: false });
      if (!held.has(id)) startExpiry(id);
    },

    reset: () => {
      for (const id of [...timers.keys()]) cancelExpiry(id);
      held.clear();
      set({ toasts: [], queue: [] });
    },
  };
});

/** Announces a success; pass an undo only for a reversible action. */
export function notify(message: string, undo?: UndoAction): void {
  useFeedbackStore.getState().push(message, undo);
}
