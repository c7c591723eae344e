import { errorMessage } from '@/ipc/errors';
import { usersListPage } from '@/lib/list-page';
import { createTextListStore, listFeed, textListStart, type TextListData } from '@/lib/list-store';
import { listUsers, searchUsers } from './commands';
import type { UserDto } from './types';

export const USERS_PAGE_SIZE = 25;

interface UsersData extends TextListData {
  users: UserDto[];
  /** The server's count of all accounts for a page; the number of hits for a search. */
  totalCount: number;
}

const initial: UsersData = { users: [], totalCount: 0, ...textListStart(USERS_PAGE_SIZE) };

const accounts = listFeed<UserDto, UsersData>(
  {
    page: (page) => listUsers(page, USERS_PAGE_SIZE).then(usersListPage),
    search: searchUsers,
  },
  (list) => ({ users: list.rows, totalCount: list.total ?? list.rows.length }),
);

export const useUsersStore = createTextListStore({
  initial,
  feed: accounts,
  errorText: errorMessage,
  // A failed reload shows its error on the page it failed on.
  failedReload: 'keepPage',
  // A stored search stays on screen until the page that ends it has answered.
  searchEndsOn: 'onAnswer',
});
