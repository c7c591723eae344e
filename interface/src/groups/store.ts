import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { listGroups, searchGroups } from './commands';
import type { GroupDto } from './types';

export const GROUPS_PAGE_SIZE = 25;

interface GroupsData {
  groups: GroupDto[];
  page: number;
  perPage: number;
  hasNextPage: boolean;
  query: string;
  loading: boolean;
  error: string | null;
}

interface GroupsState extends GroupsData {
  reset: () => void;
  loadPage: (page: number) => Promise<void>;
  setQuery: (text: string) => Promise<void>;
  refresh: () => Promise<void>;
}

const initial: GroupsData = {
  groups: [],
  page: 1,
  perPage: GROUPS_PAGE_SIZE,
  hasNextPage: false,
  query: '',
  loading: false,
  error: null,
};

// Only the newest request of the store may write its rows.
const tickets = requestTickets();

export const useGroupsStore = create<GroupsState>()((set, get) => {
  const failed = (failure: unknown) => ({
    groups: [],
    hasNextPage: false,
    loading: false,
    error: errorMessage(failure),
  });

  /** Loads one page of all groups; resolves with the ticket it wrote under. */
  const loadPageTicket = async (page: number): Promise<number> => {
    const ticket = tickets.take();
    set({ loading: true, error: null, query: '' });
    try {
      const reply = await listGroups(page, get().perPage);
      if (tickets.isCurrent(ticket)) {
        set({ groups: reply.groups, page: reply.currentPage, hasNextPage: reply.hasNextPage, loading: false });
      }
    } catch (failure) {
      if (tickets.isCurrent(ticket)) set(failed(failure));
    }
    return ticket;
  };

  const loadPage = async (page: number) => {
    await loadPageTicket(page);
  };

  const setQuery = async (text: string) => {
    const query = text.trim();
    if (query === '') {
      set({ query: '' });
      await loadPage(1);
      return;
    }
    const ticket = tickets.take();
    set({ loading: true, error: null, query });
    try {
      const groups = await searchGroups(query);
      if (tickets.isCurrent(ticket)) set({ groups, hasNextPage: false, page: 1, loading: false });
    } catch (failure) {
      if (tickets.isCurrent(ticket)) set(failed(failure));
    }
  };

  return {
    ...initial,
    reset: () => {
      tickets.take();
      set({ ...initial });
    },
    loadPage,
    setQuery,
    refresh: async () => {
      const { query, page } = get();
      if (query !== '') {
        await setQuery(query);
        return;
      }
      const ticket = await loadPageTicket(page);
      const after = get();
      // A deletion can empty the last page: step back once, unless something else moved the list meanwhile.
      const untouched = tickets.isCurrent(ticket) && after.page === page && after.query === '';
      if (untouched && page > 1 && after.groups.length === 0) await loadPage(page - 1);
    },
  };
});
