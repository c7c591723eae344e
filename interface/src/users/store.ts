import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { listUsers, searchUsers } from './commands';
import type { UserDto } from './types';

export const USERS_PER_PAGE = 25;

interface UsersData {
  users: UserDto[];
  /** The server's count of all accounts for a page; the number of hits for a search. */
  totalCount: number;
  page: number;
  perPage: number;
  /** The active search, trimmed; empty while the list is shown. */
  query: string;
  loading: boolean;
  error: string | null;
}

interface UsersState extends UsersData {
  reset: () => void;
  loadPage: (page: number) => Promise<void>;
  setQuery: (text: string) => Promise<void>;
  refresh: () => Promise<void>;
}

const initial: UsersData = {
  users: [],
  totalCount: 0,
  page: 1,
  perPage: USERS_PER_PAGE,
  query: '',
  loading: false,
  error: null,
};

const tickets = requestTickets();

export const useUsersStore = create<UsersState>()((set, get) => ({
  ...initial,

  reset: () => {
    tickets.take();
    set(initial);
  },

  loadPage: async (page) => {
    const ticket = tickets.take();
    set({ loading: true, error: null });
    try {
      const result = await listUsers(page, USERS_PER_PAGE);
      if (!tickets.isCurrent(ticket)) return;
      set({
        users: result.users,
        totalCount: result.totalCount,
        page: result.page,
        perPage: result.perPage,
        query: '',
        loading: false,
      });
    } catch (failure) {
      if (!tickets.isCurrent(ticket)) return;
      set({ users: [], totalCount: 0, loading: false, error: errorMessage(failure) });
    }
  },

  setQuery: async (text) => {
    const query = text.trim();
    if (query === '') {
      set({ query: '' });
      await get().loadPage(1);
      return;
    }
    const ticket = tickets.take();
    set({ query, loading: true, error: null });
    try {
      const hits = await searchUsers(query);
      if (!tickets.isCurrent(ticket)) return;
      set({ users: hits, totalCount: hits.length, page: 1, loading: false });
    } catch (failure) {
      if (!tickets.isCurrent(ticket)) return;
      set({ users: [], totalCount: 0, loading: false, error: errorMessage(failure) });
    }
  },

  refresh: async () => {
    const { query, page } = get();
    if (query !== '') {
      await get().setQuery(query);
      return;
    }
    await get().loadPage(page);
    // The last row of the last page is gone: show the page before it instead of an empty one.
    const after = get();
    if (page > 1 && after.page === page && after.query === '' && after.error === null && after.users.length === 0) {
      await get().loadPage(page - 1);
    }
  },
}));
