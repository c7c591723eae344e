import { create } from 'zustand';

interface UpdatesState {
  /** Looks for a newer release; `silent` keeps a failure off the screen. */
  check: (options?: { silent?: boolean }) => Promise<void>;
}

// The update flow (version, check, download, install) fills this store; until
// then a check finds nothing.
export const useUpdatesStore = create<UpdatesState>()(() => ({
  check: async () => {},
}));
