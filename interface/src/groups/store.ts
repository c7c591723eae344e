import { errorMessage } from '@/ipc/errors';
import { createListStore, listFeed, textSearch, type ListData } from '@/lib/list-store';
import { listGroups, searchGroups } from './commands';
import type { GroupDto } from './types';

export const GROUPS_PAGE_SIZE = 25;

interface GroupsData extends ListData {
  groups: GroupDto[];
  hasNextPage: boolean;
  /** The active search, trimmed; empty while the pages are browsed. */
  query: string;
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

const groups = listFeed<GroupDto, GroupsData>(
  {
    page: (page) =>
      listGroups(page, GROUPS_PAGE_SIZE).then((list) => ({
        rows: list.groups,
        hasNextPage: list.hasNextPage,
        page: list.currentPage,
      })),
    search: searchGroups,
  },
  (list) => ({ groups: list.rows, hasNextPage: list.hasNextPage ?? false }),
);

export const useGroupsStore = createListStore<GroupsData, GroupsState>(
  { initial, feed: () => groups, search: textSearch, errorText: errorMessage },
  (list) => ({ reset: list.reset, loadPage: list.loadPage, setQuery: list.search, refresh: list.refresh }),
);
