import { beforeEach, describe, expect, it } from 'vitest';
import { commandError, installBridge, type BridgeCall } from '@/test/fake-bridge';
import { linkExpiry, useLinksStore } from './links-store';
import type { LinkPage, LinkRow } from './types';

const row = (token: string): LinkRow => ({
  name: `file ${token}`,
  token,
  creatorEmail: 'ann@x.hu',
  creatorName: '',
  ctime: null,
  viewCnt: 0,
  expireDate: null,
  isExpired: false,
});
const page = (tokens: string[], count: number): Omit<LinkPage, 'page' | 'perPage'> => ({
  links: tokens.map(row),
  count,
});
const store = () => useLinksStore.getState();
const answer = (call: BridgeCall | undefined, reply: object) =>
  call?.resolve({ page: call.args.page, perPage: call.args.perPage, ...reply });

beforeEach(() => store().reset());

describe('the links store', () => {
  it('starts on share links, page 1, no order, and asks for 25 a page', async () => {
    const bridge = installBridge({
      list_links: (args) => ({ ...page(['a'], 1), page: args.page, perPage: args.perPage }),
    });
    await store().loadPage(1);
    expect(bridge.named('list_links')[0]?.args).toEqual({
      kind: 'share',
      page: 1,
      perPage: 25,
      orderBy: null,
      direction: null,
    });
    expect(store().links.map((link) => link.token)).toEqual(['a']);
  });

  it('drops the reply of a request that a newer one or a reset overtook', async () => {
    const bridge = installBridge();
    const first = store().loadPage(1);
    const switched = store().setKind('upload');
    const [stale, current] = bridge.open('list_links');
    answer(current, page(['u1'], 1));
    await switched;
    answer(stale, page(['s1', 's2'], 2));
    await first;
    expect(store()).toMatchObject({ kind: 'upload', count: 1 });
    expect(store().links.map((link) => link.token)).toEqual(['u1']);

    const late = store().loadPage(2);
    store().reset();
    answer(bridge.open('list_links')[0], page(['x'], 9));
    await late;
    expect(store()).toMatchObject({ kind: 'share', page: 1, count: 0, links: [] });
  });

  it('keeps the order across a kind switch and goes back to page 1 on every change of order', async () => {
    const bridge = installBridge({
      list_links: (args) => ({ ...page([], 0), page: args.page, perPage: args.perPage }),
    });
    await store().loadPage(3);
    await store().setOrder('ctime', 'desc');
    await store().setOrder('view_cnt', 'asc');
    await store().setKind('upload');
    expect(
      bridge
        .named('list_links')
        .map((call) => [call.args.kind, call.args.page, call.args.orderBy, call.args.direction]),
    ).toEqual([
      ['share', 3, null, null],
      ['share', 1, 'ctime', 'desc'],
      ['share', 1, 'view_cnt', 'asc'],
      ['upload', 1, 'view_cnt', 'asc'],
    ]);
  });

  it('steps back one page at most when a refresh finds its page empty or failing', async () => {
    const replies: Record<number, () => object> = {};
    const bridge = installBridge({
      list_links: (args) => {
        const reply = replies[args.page as number]?.() ?? page([], 0);
        return { ...reply, page: args.page, perPage: args.perPage };
      },
    });
    replies[3] = () => page(['only'], 51);
    await store().loadPage(3);
    replies[3] = () => page([], 50);
    replies[2] = () => page([], 50);
    await store().refresh();
    expect(bridge.named('list_links').map((call) => call.args.page)).toEqual([3, 3, 2]);
    expect(store().page).toBe(2);

    replies[2] = () => {
      throw commandError('network', 'down');
    };
    replies[1] = () => page(['first'], 26);
    await store().refresh();
    expect(bridge.named('list_links').map((call) => call.args.page)).toEqual([3, 3, 2, 2, 1]);
    expect(store()).toMatchObject({ page: 1, error: null });

    replies[1] = () => page([], 0);
    await store().refresh();
    expect(bridge.named('list_links').map((call) => call.args.page)).toEqual([3, 3, 2, 2, 1, 1]);
  });

  it('keeps the page of a failed load, with an empty list and the error text', async () => {
    installBridge({
      list_links: () => {
        throw commandError('shareManagementNotPermitted');
      },
    });
    useLinksStore.setState({ page: 4 });
    await store().loadPage(5);
    expect(store()).toMatchObject({ page: 4, count: 0, links: [], loading: false });
    expect(store().error).not.toBeNull();
  });

  it('lets the expired flag win over the expiry date', () => {
    expect(linkExpiry({ isExpired: true, expireDate: '2099-01-01T00:00:00+00:00' })).toEqual({ kind: 'expired' });
    expect(linkExpiry({ isExpired: false, expireDate: null })).toEqual({ kind: 'never' });
    expect(linkExpiry({ isExpired: false, expireDate: '2020-01-01T00:00:00+00:00' })).toEqual({
      kind: 'at',
      date: '2020-01-01T00:00:00+00:00',
    });
  });
});
