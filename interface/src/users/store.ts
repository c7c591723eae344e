import { errorMessage } from '@/ipc/errors';
import { createListStore, listFeed, textSearch, type ListData } from '@/lib/list-store';
import { listUsers, searchUsers } from './commands';
import type { UserDto } from './types';

export const USERS_PAGE_SIZE = 25;

interface UsersData extends ListData {
  users: UserDto[];
  /** The server's count of all accounts for a page; the number of hits for a search. */
  totalCount: number;
  /** The active search, trimmed; empty while the list is shown. */
  query: string;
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
  perPage: USERS_PAGE_SIZE,
  query: '',
  loading: false,
  error: null,
};

const accounts = listFeed<UserDto, UsersData>(
  {
    page: (page) =>
      listUsers(page, USERS_PAGE_SIZE).then((list) => ({ rows: list.users, total: list.totalCount, page: list.page })),
    search: searchUsers,
  },
  (list) => ({ users: list.rows, totalCount: list.total ?? list.rows.length }),
);

export const useUsersStore = createListStore<UsersData, UsersState>(
  { initial, feed: () => accounts, search: textSearch, errorText: errorMessage },
  (list) => ({ reset: list.reset, loadPage: list.loadPage, setQuery: list.search, refresh: list.refresh }),
);
