import { act } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { commandError, installBridge } from '@/test/fake-bridge';
import { useLibrariesStore } from './store';
import type { LibraryDto, TrashLibraryDto } from './types';

const library = (id: string): LibraryDto => ({
  id,
  owner: 'o@x.test',
  name: `Lib ${id}`,
  ownerName: '',
  ownerContactEmail: '',
  groupName: null,
  size: 0,
  fileCount: 0,
  encrypted: false,
  status: 'normal',
  lastModified: null,
});
const trashed = (id: string): TrashLibraryDto => ({
  id,
  name: `Old ${id}`,
  owner: 'o@x.test',
  ownerName: '',
  groupName: null,
  deleteTime: null,
});
const page = (rows: LibraryDto[], currentPage: number, hasNextPage = false) => ({
  libraries: rows,
  hasNextPage,
  currentPage,
  perPage: 25,
});
const store = () => useLibrariesStore.getState();

beforeEach(() => store().reset());

describe('useLibrariesStore', () => {
  it('sends the page, size and order, and keeps the page the server reports', async () => {
    const bridge = installBridge({ list_libraries: () => page([library('a')], 1, true) });
    await store().setOrder('file_count');
    await store().loadPage(0);
    expect(bridge.named('list_libraries').map((call) => call.args)).toEqual([
      { page: 1, perPage: 25, orderBy: 'file_count' },
      { page: 0, perPage: 25, orderBy: 'file_count' },
    ]);
    expect(store()).toMatchObject({ libraries: [library('a')], page: 1, hasNextPage: true, loading: false });
  });

  it.each([
    ['a page load', () => store().loadPage(2)],
    ['a sort change', () => store().setOrder('size')],
    ['a scope switch', () => store().setScope('trash')],
    ['a search', () => store().setSearch({ mode: 'name', query: 'x' })],
    ['a refresh', () => store().refresh()],
    ['a reset', async () => store().reset()],
  ])('drops a slower reply once %s has started', async (_case, later) => {
    const bridge = installBridge();
    const first = store().setSearch({ mode: 'owner', query: '  a@x.test ' });
    expect(bridge.named('search_libraries_by_owner')[0]!.args).toEqual({ owner: 'a@x.test' });
    const second = later();
    for (const call of bridge.open().slice(1)) {
      call.resolve(
        call.command === 'list_trash_libraries'
          ? { ...page([], 1), libraries: [trashed('t')] }
          : page([library('new')], 1),
      );
    }
    await second;
    const after = { ...store() };
    bridge.open()[0]?.resolve([library('stale')]);
    await first;
    expect(store().libraries).toEqual(after.libraries);
    expect(store().libraries).not.toContainEqual(library('stale'));
  });

  it('drops a stale failure too', async () => {
    const bridge = installBridge();
    const first = store().loadPage(3);
    const second = store().loadPage(4);
    bridge.open()[1]!.resolve(page([library('b')], 4));
    await second;
    bridge.open()[0]!.reject(commandError('network', 'down'));
    await first;
    expect(store()).toMatchObject({ page: 4, error: null, libraries: [library('b')] });
  });

  it('a failure empties the rows, keeps the page and the search, and shows the text', async () => {
    installBridge({
      list_libraries: (args) => {
        if (args.page === 3) throw commandError('network', 'down');
        return page([library('a')], args.page as number, true);
      },
      search_libraries_by_name: () => {
        throw commandError('adminRightsRevoked');
      },
    });
    await store().loadPage(2);
    await store().loadPage(3);
    expect(store()).toMatchObject({ libraries: [], trash: [], page: 2, hasNextPage: false, loading: false });
    expect(store().error).toContain('down');
    await store().setSearch({ mode: 'name', query: ' q ' });
    expect(store()).toMatchObject({ search: { mode: 'name', query: 'q' }, libraries: [], loading: false });
    expect(store().error).not.toBeNull();
  });

  it('a blank search and any page load end search mode; the trash scope reads the trash', async () => {
    const bridge = installBridge({
      list_libraries: () => page([library('a')], 1),
      search_libraries_by_name: () => [library('s')],
      list_trash_libraries: (args) => ({
        libraries: [trashed('t')],
        hasNextPage: false,
        currentPage: args.page,
        perPage: 25,
      }),
    });
    await store().setSearch({ mode: 'name', query: 'x' });
    expect(store()).toMatchObject({
      search: { mode: 'name', query: 'x' },
      libraries: [library('s')],
      hasNextPage: false,
    });
    await store().setSearch({ mode: 'owner', query: '   ' });
    expect(store().search).toBeNull();
    await store().setSearch({ mode: 'name', query: 'x' });
    await store().setScope('trash');
    expect(store()).toMatchObject({ scope: 'trash', search: null, libraries: [], trash: [trashed('t')], page: 1 });
    expect(bridge.named('list_trash_libraries')[0]!.args).toEqual({ page: 1, perPage: 25 });
    await store().setScope('trash');
    expect(bridge.named('list_trash_libraries')).toHaveLength(2);
  });

  // [case, scope, page shown, pages answered empty, page that fails, page with a next page, pages asked, page at the end]
  it.each([
    ['an emptied last page 3 steps back to page 2', 'active', 3, [3], null, null, [3, 2], 2],
    ['an emptied trash page steps back as well', 'trash', 3, [3], null, null, [3, 2], 2],
    ['only once', 'active', 3, [3, 2], null, null, [3, 2], 2],
    ['a failed reload stays on its page, with its error', 'active', 3, [], 3, null, [3], 3],
    ['a failed trash reload stays as well', 'trash', 3, [], 3, null, [3], 3],
    ['not when a next page is reported', 'active', 3, [3], null, 3, [3], 3],
    ['page 1 never steps back', 'active', 1, [1], null, null, [1], 1],
  ] as const)('refresh: %s', async (_case, scope, startPage, emptyPages, failPage, nextPage, requested, endPage) => {
    const answer = (args: Record<string, unknown>) => {
      const at = args.page as number;
      if (at === failPage) throw commandError('network');
      const empty = (emptyPages as readonly number[]).includes(at);
      return { at, empty, next: at === nextPage };
    };
    const bridge = installBridge({
      list_libraries: (args) => {
        const { at, empty, next } = answer(args);
        return page(empty ? [] : [library(String(at))], at, next);
      },
      list_trash_libraries: (args) => {
        const { at, empty, next } = answer(args);
        return { libraries: empty ? [] : [trashed(String(at))], hasNextPage: next, currentPage: at, perPage: 25 };
      },
    });
    await act(async () => {
      useLibrariesStore.setState({ scope, page: startPage });
      await store().refresh();
    });
    const command = scope === 'trash' ? 'list_trash_libraries' : 'list_libraries';
    expect(bridge.named(command).map((call) => call.args.page)).toEqual(requested);
    expect(store().page).toBe(endPage);
    expect(store().error === null).toBe(failPage === null);
  });

  it('refresh re-runs a stored search instead of loading a page', async () => {
    const bridge = installBridge({ search_libraries_by_owner: () => [library('s')] });
    await store().setSearch({ mode: 'owner', query: 'a@x.test' });
    await store().refresh();
    expect(bridge.named('search_libraries_by_owner')).toHaveLength(2);
    expect(bridge.named('list_libraries')).toHaveLength(0);
  });

  it('reset returns to the first page of the active scope, unsorted, without a search', async () => {
    installBridge({
      list_trash_libraries: () => ({ libraries: [trashed('t')], hasNextPage: true, currentPage: 2, perPage: 25 }),
    });
    useLibrariesStore.setState({ orderBy: 'size' });
    await store().setScope('trash');
    store().reset();
    expect(store()).toMatchObject({
      scope: 'active',
      libraries: [],
      trash: [],
      page: 1,
      perPage: 25,
      hasNextPage: false,
      orderBy: null,
      search: null,
      loading: false,
      error: null,
    });
  });
});
