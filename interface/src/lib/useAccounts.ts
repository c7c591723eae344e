import { listUsers, searchUsers } from '@/users/commands';
import type { UserDto } from '@/users/types';
import { usePagedSearch, type PagedSource } from './usePagedSearch';

export const ACCOUNTS_PAGE_SIZE = 100;

const accounts: PagedSource<UserDto> = {
  page: (page) => listUsers(page, ACCOUNTS_PAGE_SIZE).then((list) => ({ rows: list.users, total: list.totalCount })),
  search: searchUsers,
};

/** The server's accounts for a picker: paged while browsing, whole while searching. */
export const useAccounts = (query: string, page: number) => usePagedSearch(query, page, accounts);
