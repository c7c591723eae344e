import { act } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { commandError, installBridge } from '@/test/fake-bridge';
import { useGroupsStore } from './store';
import type { GroupDto } from './types';

const group = (id: number): GroupDto => ({ id, name: `g${id}`, owner: 'o@x.test', ownerName: 'O', createdAt: null });
const store = () => useGroupsStore.getState();

beforeEach(() => store().reset());

describe('useGroupsStore', () => {
  it('lets only the newest request write: a search started while a page loads wins', async () => {
    const bridge = installBridge();
    const page = store().loadPage(2);
    const search = store().setQuery('  sales  ');
    expect(bridge.named('search_groups')[0]!.args).toEqual({ query: 'sales' });
    expect(store()).toMatchObject({ query: 'sales', loading: true });
    bridge.open('search_groups')[0]!.resolve([group(5)]);
    await search;
    bridge.open('list_groups')[0]!.resolve({ groups: [group(1)], hasNextPage: true, currentPage: 2, perPage: 25 });
    await page;
    expect(store()).toMatchObject({ groups: [group(5)], query: 'sales', page: 1, hasNextPage: false, loading: false });
  });

  it('treats a blank search as browsing page 1, and a failure as an empty list keeping the page', async () => {
    installBridge({
      list_groups: (args) => {
        if (args.page === 4) throw commandError('network', 'down');
        return { groups: [group(1)], hasNextPage: true, currentPage: args.page, perPage: args.perPage };
      },
    });
    await store().loadPage(3);
    await store().loadPage(4);
    expect(store()).toMatchObject({ groups: [], page: 3, hasNextPage: false, loading: false });
    expect(store().error).toContain('down');
    await store().setQuery('   ');
    expect(store()).toMatchObject({ groups: [group(1)], page: 1, query: '', error: null });
  });

  // [case, page shown, pages answered empty, page that fails, page the server reports instead, pages asked, page at the end]
  it.each([
    ['an emptied page 3 steps back to page 2', 3, [3], null, null, [3, 2], 2],
    ['an empty page 2 after that stays', 3, [3, 2], null, null, [3, 2], 2],
    ['a failed reload steps back as well', 3, [], 3, null, [3, 2], 2],
    ['page 1 never steps back', 1, [1], null, null, [1], 1],
    ['a page the server moved to page 1 stays there', 2, [2], null, 1, [2], 1],
  ] as const)('refresh: %s', async (_case, startPage, emptyPages, failPage, serverPage, requested, endPage) => {
    const bridge = installBridge({
      list_groups: (args) => {
        const page = args.page as number;
        if (page === failPage) throw commandError('network');
        const groups = (emptyPages as readonly number[]).includes(page) ? [] : [group(page)];
        return { groups, hasNextPage: false, currentPage: serverPage ?? page, perPage: 25 };
      },
    });
    await act(async () => {
      useGroupsStore.setState({ page: startPage });
      await store().refresh();
    });
    expect(bridge.named('list_groups').map((call) => call.args.page)).toEqual(requested);
    expect(store().page).toBe(endPage);
  });

  it('refresh repeats an active search, and reset drops a reply still under way', async () => {
    const bridge = installBridge();
    const search = store().setQuery('ops');
    bridge.open()[0]!.resolve([group(1)]);
    await search;
    const again = store().refresh();
    expect(bridge.named('search_groups').map((call) => call.args.query)).toEqual(['ops', 'ops']);
    store().reset();
    bridge.open()[0]!.resolve([group(2)]);
    await again;
    expect(store()).toMatchObject({ groups: [], query: '', page: 1, perPage: 25, loading: false, error: null });
  });
});
