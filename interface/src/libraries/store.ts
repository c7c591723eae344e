import { errorMessage } from '@/ipc/errors';
import { steppedListPage } from '@/lib/list-page';
import {
  createListStore,
  listFeed,
  listStart,
  pagedActions,
  type ListData,
  type PagedActions,
  type SearchField,
} from '@/lib/list-store';
import { listLibraries, listTrashLibraries, searchLibrariesByName, searchLibrariesByOwner } from './commands';
import type { LibraryDto, LibraryOrder, LibraryScope, LibrarySearch, TrashLibraryDto } from './types';

export const LIBRARIES_PAGE_SIZE = 25;

interface LibrariesData extends ListData {
  scope: LibraryScope;
  /** Rows of the active list or of the shown search. */
  libraries: LibraryDto[];
  /** Rows of the trash list. */
  trash: TrashLibraryDto[];
  hasNextPage: boolean;
  orderBy: LibraryOrder | null;
  /** The search whose results are shown, or null. */
  search: LibrarySearch | null;
}

interface LibrariesActions extends PagedActions {
  setScope: (scope: LibraryScope) => Promise<void>;
  setOrder: (order: LibraryOrder | null) => Promise<void>;
  setSearch: (search: LibrarySearch | null) => Promise<void>;
}

const initial: LibrariesData = {
  scope: 'active',
  libraries: [],
  trash: [],
  hasNextPage: false,
  orderBy: null,
  search: null,
  ...listStart(LIBRARIES_PAGE_SIZE),
};

const libraryPage = steppedListPage('libraries');

const active = (orderBy: LibraryOrder | null) =>
  listFeed<LibraryDto, LibrariesData, LibrarySearch>(
    {
      page: (page) => listLibraries(page, LIBRARIES_PAGE_SIZE, orderBy).then(libraryPage),
      search: ({ mode, query }) => (mode === 'owner' ? searchLibrariesByOwner(query) : searchLibrariesByName(query)),
    },
    (list) => ({ libraries: list.rows, trash: [], hasNextPage: list.hasNextPage ?? false }),
  );

const trash = listFeed<TrashLibraryDto, LibrariesData, LibrarySearch>(
  { page: (page) => listTrashLibraries(page, LIBRARIES_PAGE_SIZE).then(libraryPage) },
  (list) => ({ trash: list.rows, libraries: [], hasNextPage: list.hasNextPage ?? false }),
);

const librarySearch: SearchField<LibrariesData, LibrarySearch> = {
  of: (state) => state.search,
  write: (state, search) => ({ ...state, search }),
  trim: ({ mode, query }) => (query.trim() === '' ? null : { mode, query: query.trim() }),
  endsOn: 'atStart',
};

export const useLibrariesStore = createListStore<LibrariesData, LibrariesActions, LibrarySearch>(
  {
    initial,
    // The trash is only paged: its page shows no search.
    feed: (state) => (state.scope === 'trash' ? trash : active(state.orderBy)),
    search: librarySearch,
    errorText: errorMessage,
    // A failed reload shows its error on the page it failed on.
    failedReload: 'keepPage',
  },
  (list, set) => ({
    ...pagedActions(list),
    setScope: async (scope) => {
      set({ scope, search: null, libraries: [], trash: [], hasNextPage: false });
      await list.loadPage(1);
    },
    setOrder: async (orderBy) => {
      set({ orderBy });
      await list.loadPage(1);
    },
    setSearch: list.search,
  }),
);
