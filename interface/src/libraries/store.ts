import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { listLibraries, listTrashLibraries, searchLibrariesByName, searchLibrariesByOwner } from './commands';
import type { LibraryDto, LibraryOrder, LibraryScope, LibrarySearch, TrashLibraryDto } from './types';

export const LIBRARIES_PER_PAGE = 25;

interface LibrariesData {
  scope: LibraryScope;
  /** Rows of the active list or of the shown search. */
  libraries: LibraryDto[];
  /** Rows of the trash list. */
  trash: TrashLibraryDto[];
  /** The page the server reported for the last load. */
  page: number;
  perPage: number;
  hasNextPage: boolean;
  orderBy: LibraryOrder | null;
  /** The search whose results are shown, or null. */
  search: LibrarySearch | null;
  loading: boolean;
  /** The last load's or search's failure, as the text to show. */
  error: string | null;
}

interface LibrariesState extends LibrariesData {
  reset: () => void;
  loadPage: (page: number) => Promise<void>;
  setScope: (scope: LibraryScope) => Promise<void>;
  setOrder: (order: LibraryOrder | null) => Promise<void>;
  setSearch: (search: LibrarySearch | null) => Promise<void>;
  refresh: () => Promise<void>;
}

const initial: LibrariesData = {
  scope: 'active',
  libraries: [],
  trash: [],
  page: 1,
  perPage: LIBRARIES_PER_PAGE,
  hasNextPage: false,
  orderBy: null,
  search: null,
  loading: false,
  error: null,
};

// One ticket counter for every action of the store: only the newest request may write.
let latestTicket = 0;
const takeTicket = () => ++latestTicket;
const isLatest = (ticket: number) => ticket === latestTicket;

export const useLibrariesStore = create<LibrariesState>()((set, get) => {
  const failed = (failure: unknown) => ({
    libraries: [],
    trash: [],
    hasNextPage: false,
    loading: false,
    error: errorMessage(failure),
  });

  /** Loads one page of the current scope; resolves with the ticket it wrote under. */
  const loadPageTicket = async (page: number): Promise<number> => {
    const ticket = takeTicket();
    const { scope, orderBy, perPage } = get();
    set({ loading: true, error: null, search: null });
    try {
      if (scope === 'trash') {
        const reply = await listTrashLibraries(page, perPage);
        if (isLatest(ticket)) {
          set({
            trash: reply.libraries,
            libraries: [],
            page: reply.currentPage,
            hasNextPage: reply.hasNextPage,
            loading: false,
          });
        }
      } else {
        const reply = await listLibraries(page, perPage, orderBy);
        if (isLatest(ticket)) {
          set({
            libraries: reply.libraries,
            trash: [],
            page: reply.currentPage,
            hasNextPage: reply.hasNextPage,
            loading: false,
          });
        }
      }
    } catch (failure) {
      if (isLatest(ticket)) set(failed(failure));
    }
    return ticket;
  };

  const loadPage = async (page: number) => {
    await loadPageTicket(page);
  };

  const setSearch = async (search: LibrarySearch | null) => {
    const query = search?.query.trim() ?? '';
    if (search === null || query === '') {
      set({ search: null });
      await loadPage(1);
      return;
    }
    const ticket = takeTicket();
    const shown: LibrarySearch = { mode: search.mode, query };
    set({ loading: true, error: null, search: shown });
    try {
      const found = shown.mode === 'owner' ? await searchLibrariesByOwner(query) : await searchLibrariesByName(query);
      if (isLatest(ticket)) set({ libraries: found, trash: [], hasNextPage: false, page: 1, loading: false });
    } catch (failure) {
      if (isLatest(ticket)) set(failed(failure));
    }
  };

  return {
    ...initial,
    reset: () => {
      takeTicket();
      set({ ...initial });
    },
    loadPage,
    setScope: async (scope) => {
      set({ scope, search: null, libraries: [], trash: [], hasNextPage: false });
      await loadPage(1);
    },
    setOrder: async (orderBy) => {
      set({ orderBy });
      await loadPage(1);
    },
    setSearch,
    refresh: async () => {
      const { search, scope, page } = get();
      if (search !== null) {
        await setSearch(search);
        return;
      }
      const ticket = await loadPageTicket(page);
      const after = get();
      // The last row of the last page is gone: step back once, unless the load failed or something
      // else moved the list meanwhile.
      const rows = after.scope === 'trash' ? after.trash : after.libraries;
      const untouched = isLatest(ticket) && after.scope === scope && after.page === page && after.search === null;
      if (untouched && page > 1 && after.error === null && rows.length === 0 && !after.hasNextPage) {
        await loadPage(page - 1);
      }
    },
  };
});
