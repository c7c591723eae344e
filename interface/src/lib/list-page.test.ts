import { describe, expect, it } from 'vitest';
import { linksListPage, membersListPage, steppedListPage, usersListPage, type ListPage } from './list-page';

describe('the page adapters', () => {
  it.each<[string, ListPage<string>, ListPage<string>]>([
    [
      'a counted page of accounts',
      usersListPage({ users: ['a', 'b'], totalCount: 60, page: 3 }),
      { rows: ['a', 'b'], total: 60, page: 3 },
    ],
    [
      'a counted page of links',
      linksListPage({ links: ['l'], count: 26, page: 2 }),
      { rows: ['l'], total: 26, page: 2 },
    ],
    [
      'a page that says whether another follows, under its own name',
      steppedListPage('groups')({ groups: ['g'], hasNextPage: true, currentPage: 4 }),
      { rows: ['g'], hasNextPage: true, page: 4 },
    ],
    [
      'a page of members the server counts',
      membersListPage({ members: ['m'], hasNext: false, totalCount: 1 }),
      { rows: ['m'], hasNextPage: false, total: 1 },
    ],
    [
      'a page of members it does not count',
      membersListPage({ members: ['m'], hasNext: true, totalCount: null }),
      { rows: ['m'], hasNextPage: true },
    ],
  ])('reads %s', (_case, adapted, expected) => {
    expect(adapted).toStrictEqual(expected);
  });
});
