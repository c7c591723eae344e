import { beforeEach, describe, expect, it, vi } from 'vitest';
import { listUsers, searchUsers } from './commands';
import { useUsersStore } from './store';
import type { UserDto, UserListDto } from './types';

vi.mock('./commands', () => ({ listUsers: vi.fn(), searchUsers: vi.fn() }));

const list = vi.mocked(listUsers);
const search = vi.mocked(searchUsers);
const store = () => useUsersStore.getState();

const user = (email: string): UserDto => ({
  email,
  name: '',
  contactEmail: '',
  loginId: '',
  isStaff: false,
  isActive: true,
  quotaUsage: 0,
  quotaTotal: null,
  role: 'default',
  createTime: null,
  lastLogin: null,
  lastAccessTime: null,
});

const pageOf = (page: number, emails: string[], totalCount = 60): UserListDto => ({
  users: emails.map(user),
  totalCount,
  page,
  perPage: 25,
});

function deferred<T>() {
  let settle!: { resolve: (value: T) => void; reject: (failure: unknown) => void };
  const promise = new Promise<T>((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

beforeEach(() => {
  list.mockReset();
  search.mockReset();
  store().reset();
});

describe('the users store', () => {
  it('asks for pages of 25 and keeps the page number when a load fails', async () => {
    list.mockResolvedValueOnce(pageOf(2, ['a@x']));
    await store().loadPage(2);
    expect(list).toHaveBeenCalledWith(2, 25);
    expect(store()).toMatchObject({ page: 2, totalCount: 60, loading: false, error: null });

    list.mockRejectedValueOnce({ code: 'notConnectedToServer', message: 'nincs', detail: null });
    await store().loadPage(3);
    expect(store()).toMatchObject({ users: [], totalCount: 0, page: 2, loading: false });
    expect(store().error).not.toBeNull();
  });

  it('drops a list reply that arrives after a newer search began, and every reply after reset', async () => {
    const slowList = deferred<UserListDto>();
    list.mockReturnValueOnce(slowList.promise);
    search.mockResolvedValueOnce([user('ab@x')]);

    const loading = store().loadPage(1);
    await store().setQuery('  ab ');
    slowList.resolve(pageOf(1, ['late@x']));
    await loading;
    expect(search).toHaveBeenCalledWith('ab');
    expect(store()).toMatchObject({ query: 'ab', totalCount: 1, page: 1, loading: false });
    expect(store().users.map((each) => each.email)).toEqual(['ab@x']);

    const pending = deferred<UserDto[]>();
    search.mockReturnValueOnce(pending.promise);
    const searching = store().setQuery('cd');
    store().reset();
    pending.resolve([user('cd@x')]);
    await searching;
    expect(store()).toMatchObject({ users: [], totalCount: 0, page: 1, perPage: 25, query: '', loading: false, error: null });
  });

  it('returns to page 1 of the list when the search text is blank', async () => {
    search.mockResolvedValueOnce([user('ab@x')]);
    await store().setQuery('ab');
    list.mockResolvedValueOnce(pageOf(1, ['a@x']));
    await store().setQuery('   ');
    expect(search).toHaveBeenCalledTimes(1);
    expect(list).toHaveBeenCalledWith(1, 25);
    expect(store().query).toBe('');
  });

  it.each([
    ['steps back when the last page came back empty', 3, [], [3, 2]],
    ['stays when the page still has rows', 3, ['a@x'], [3]],
    ['never steps back from page 1', 1, [], [1]],
  ])('refresh %s', async (_case, page, rows, asked) => {
    list.mockResolvedValueOnce(pageOf(page, ['seed@x']));
    await store().loadPage(page);
    list.mockReset();
    list.mockResolvedValueOnce(pageOf(page, rows)).mockResolvedValueOnce(pageOf(page - 1, ['b@x']));
    await store().refresh();
    expect(list.mock.calls.map(([asking]) => asking)).toEqual(asked);
  });

  it('repeats the search on refresh while a query is active', async () => {
    search.mockResolvedValue([user('ab@x')]);
    await store().setQuery('ab');
    await store().refresh();
    expect(search).toHaveBeenCalledTimes(2);
    expect(list).not.toHaveBeenCalled();
  });
});
