import { errorMessage } from '@/ipc/errors';
import { steppedListPage } from '@/lib/list-page';
import { createTextListStore, listFeed, textListStart, type TextListData } from '@/lib/list-store';
import { listGroups, searchGroups } from './commands';
import type { GroupDto } from './types';

export const GROUPS_PAGE_SIZE = 25;

interface GroupsData extends TextListData {
  groups: GroupDto[];
  hasNextPage: boolean;
}

const initial: GroupsData = { groups: [], hasNextPage: false, ...textListStart(GROUPS_PAGE_SIZE) };

const groups = listFeed<GroupDto, GroupsData>(
  {
    page: (page) => listGroups(page, GROUPS_PAGE_SIZE).then(steppedListPage('groups')),
    search: searchGroups,
  },
  (list) => ({ groups: list.rows, hasNextPage: list.hasNextPage ?? false }),
);

export const useGroupsStore = createTextListStore({
  initial,
  feed: groups,
  errorText: errorMessage,
  // A failed reload empties the list, so it steps back like an emptied page.
  failedReload: 'stepBack',
  searchEndsOn: 'atStart',
});
