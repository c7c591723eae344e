import { beforeEach, describe, expect, it } from 'vitest';
import { userOf } from '@/test/accounts';
import { commandError, deferred, installBridge, type FakeBridge, type Routes } from '@/test/fake-bridge';
import { useUsersStore } from './store';
import type { UserDto, UserListDto } from './types';

const store = () => useUsersStore.getState();

const user = (email: string): UserDto => userOf(email);

const pageOf = (page: number, emails: string[], totalCount = 60): UserListDto => ({
  users: emails.map(user),
  totalCount,
  page,
  perPage: 25,
});

/** Answers each command from its queue of replies, in call order; a thrown reply fails. */
function serve(replies: Record<string, Array<() => unknown>>): FakeBridge {
  const routes: Routes = {};
  for (const [command, queue] of Object.entries(replies)) routes[command] = () => queue.shift()!();
  return installBridge(routes);
}

const asked = (bridge: FakeBridge, command: string) => bridge.named(command).map((call) => call.args);

beforeEach(() => {
  store().reset();
});

describe('the users store', () => {
  it('asks for pages of 25 and keeps the page number when a load fails', async () => {
    const bridge = serve({
      list_users: [
        () => pageOf(2, ['a@x']),
        () => {
          throw { code: 'notConnectedToServer', message: 'nincs', detail: null };
        },
      ],
    });
    await store().loadPage(2);
    expect(asked(bridge, 'list_users')).toEqual([{ page: 2, perPage: 25 }]);
    expect(store()).toMatchObject({ page: 2, totalCount: 60, loading: false, error: null });

    await store().loadPage(3);
    expect(store()).toMatchObject({ users: [], totalCount: 0, page: 2, loading: false });
    expect(store().error).not.toBeNull();
  });

  it('drops a list reply that arrives after a newer search began, and every reply after reset', async () => {
    const slowList = deferred<UserListDto>();
    const pending = deferred<UserDto[]>();
    const bridge = serve({
      list_users: [() => slowList.promise],
      search_users: [() => [user('ab@x')], () => pending.promise],
    });

    const loading = store().loadPage(1);
    await store().setQuery('  ab ');
    slowList.resolve(pageOf(1, ['late@x']));
    await loading;
    expect(asked(bridge, 'search_users')).toEqual([{ query: 'ab' }]);
    expect(store()).toMatchObject({ query: 'ab', totalCount: 1, page: 1, loading: false });
    expect(store().users.map((each) => each.email)).toEqual(['ab@x']);

    const searching = store().setQuery('cd');
    store().reset();
    pending.resolve([user('cd@x')]);
    await searching;
    expect(store()).toMatchObject({
      users: [],
      totalCount: 0,
      page: 1,
      perPage: 25,
      query: '',
      loading: false,
      error: null,
    });
  });

  it('returns to page 1 of the list when the search text is blank', async () => {
    const bridge = serve({ search_users: [() => [user('ab@x')]], list_users: [() => pageOf(1, ['a@x'])] });
    await store().setQuery('ab');
    await store().setQuery('   ');
    expect(bridge.named('search_users')).toHaveLength(1);
    expect(asked(bridge, 'list_users')).toEqual([{ page: 1, perPage: 25 }]);
    expect(store().query).toBe('');
  });

  it.each([
    ['steps back when the last page came back empty', 3, [], [3, 2]],
    ['stays when the page still has rows', 3, ['a@x'], [3]],
    ['never steps back from page 1', 1, [], [1]],
  ])('refresh %s', async (_case, page, rows, pages) => {
    const bridge = serve({
      list_users: [() => pageOf(page, ['seed@x']), () => pageOf(page, rows), () => pageOf(page - 1, ['b@x'])],
    });
    await store().loadPage(page);
    await store().refresh();
    expect(
      asked(bridge, 'list_users')
        .slice(1)
        .map((args) => args.page),
    ).toEqual(pages);
  });

  it('keeps page 3 with the error when its reload fails', async () => {
    const bridge = serve({
      list_users: [
        () => pageOf(3, ['a@x']),
        () => {
          throw commandError('network', 'down');
        },
      ],
    });
    await store().loadPage(3);
    await store().refresh();
    expect(asked(bridge, 'list_users').map((args) => args.page)).toEqual([3, 3]);
    expect(store()).toMatchObject({ users: [], totalCount: 0, page: 3, loading: false });
    expect(store().error).toContain('down');
  });

  it('ends a search once the page that ends it has answered, failed or not', async () => {
    const list = deferred<UserListDto>();
    serve({
      search_users: [() => [user('ab@x')], () => [user('ab@x')]],
      list_users: [
        () => list.promise,
        () => {
          throw commandError('network', 'down');
        },
      ],
    });
    await store().setQuery('ab');
    const loading = store().loadPage(1);
    expect(store()).toMatchObject({ query: 'ab', loading: true });
    list.resolve(pageOf(1, ['a@x']));
    await loading;
    expect(store()).toMatchObject({ query: '', page: 1, totalCount: 60 });

    await store().setQuery('ab');
    await store().loadPage(1);
    expect(store()).toMatchObject({ query: '', users: [], loading: false });
    expect(store().error).toContain('down');
  });

  it('repeats the search on refresh while a query is active', async () => {
    const bridge = serve({ search_users: [() => [user('ab@x')], () => [user('ab@x')]] });
    await store().setQuery('ab');
    await store().refresh();
    expect(bridge.named('search_users')).toHaveLength(2);
    expect(bridge.named('list_users')).toHaveLength(0);
  });
});
