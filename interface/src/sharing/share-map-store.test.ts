import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, installBridge, type BridgeCall } from '@/test/fake-bridge';
import { useShareMapStore } from './share-map-store';
import { groupRow, shareMap, userRow } from './share-map-test-support';

const store = () => useShareMapStore.getState();
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
// Resolved members are shown at the next frame, all that arrived before it at once.
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

beforeEach(async () => {
  await i18n.changeLanguage('en');
  store().reset();
});

const membersPage = (emails: string[]) => ({
  groupId: 0,
  groupName: '',
  members: emails.map((email) => ({
    email,
    name: '',
    contactEmail: null,
    loginId: '',
    isAdmin: false,
    role: 'Member',
  })),
  hasNext: false,
  totalCount: null,
});

describe('useShareMapStore load', () => {
  it('shows the progress of the latest load only and keeps the old map until a new one arrives', async () => {
    const bridge = installBridge();
    const first = store().load();
    const second = store().load();
    const [older, newer] = bridge.named('list_share_map') as [BridgeCall, BridgeCall];

    bridge.send(older.args.onProgress, { event: 'phase', data: { key: 'shareMap.shares', total: 99 } });
    expect(store().phaseKey).toBeNull();
    bridge.send(newer.args.onProgress, { event: 'phase', data: { key: 'shareMap.libraries', total: null } });
    bridge.send(newer.args.onProgress, { event: 'advance', data: { done: 3 } });
    expect(store()).toMatchObject({ phaseKey: 'shareMap.libraries', total: null, done: 3, loading: true });
    bridge.send(newer.args.onProgress, { event: 'phase', data: { key: 'shareMap.shares', total: 8 } });
    expect(store()).toMatchObject({ phaseKey: 'shareMap.shares', total: 8, done: 0 });

    older.resolve(shareMap([userRow('old', 'a@x.test', 'r')]));
    await first;
    expect(store().map).toBeNull();
    newer.resolve(shareMap([userRow('new', 'a@x.test', 'r')]));
    await second;
    expect(store().map!.rows[0]!.repoName).toBe('new');
    expect(store().loadedAt).toMatch(/^\d{4}-\d{2}-\d{2}T.*Z$/);

    // A failed reload leaves the map and says why.
    const third = store().load();
    bridge.last('list_share_map').reject(commandError('notConnectedToServer'));
    await third;
    expect(store()).toMatchObject({ loading: false, error: 'No active connection. Connect to a server first.' });
    expect(store().map!.rows[0]!.repoName).toBe('new');
  });

  it('drops every running load on reset, and keeps the view switch until then', async () => {
    const bridge = installBridge();
    store().setView('links');
    const pending = store().load();
    store().reset();
    bridge.last('list_share_map').resolve(shareMap([userRow('late', 'a@x.test', 'r')]));
    await pending;
    expect(store()).toMatchObject({ map: null, loading: false, view: 'map' });
  });

  it('toggles the sort and the expanded rows', () => {
    store().toggleSort('library');
    expect(store()).toMatchObject({ column: 'library', ascending: false });
    store().toggleSort('owner');
    expect(store()).toMatchObject({ column: 'owner', ascending: true });
    store().toggleExpanded('r1:group:4');
    store().toggleExpanded('r2:group:5');
    store().toggleExpanded('r1:group:4');
    expect([...store().expanded]).toEqual(['r2:group:5']);
  });
});

describe('useShareMapStore resolve', () => {
  async function loaded(groupIds: number[]) {
    const bridge = installBridge({
      list_share_map: () => shareMap(groupIds.map((id) => groupRow(`lib${id}`, id, 'r'))),
    });
    await store().load();
    return bridge;
  }

  it.each([
    [3, 3],
    [10, 4],
  ])('with %i groups keeps %i listings in flight, each group asked once', async (groups, inFlight) => {
    const bridge = await loaded(Array.from({ length: groups }, (_, index) => index + 1));
    const running = store().resolve();
    let peak = 0;
    while (bridge.named('list_group_members').length < groups || bridge.open('list_group_members').length > 0) {
      const open = bridge.open('list_group_members');
      peak = Math.max(peak, open.length);
      open[0]!.resolve(membersPage([`m${open[0]!.args.groupId}@x.test`]));
      await settle();
    }
    await running;
    expect(peak).toBe(inFlight);
    const asked = bridge.named('list_group_members').map((call) => call.args.groupId);
    expect([...asked].sort((a, b) => Number(a) - Number(b))).toEqual(
      Array.from({ length: groups }, (_, index) => index + 1),
    );
    expect(store().resolving).toBeNull();
    expect(store().membersByGroup.size).toBe(groups);
  });

  it('shows the member lists that arrive within one frame together', async () => {
    const bridge = await loaded([1, 2, 3, 4, 5]);
    const running = store().resolve();
    const shown: number[] = [];
    const unsubscribe = useShareMapStore.subscribe((state, before) => {
      if (state.membersByGroup !== before.membersByGroup) shown.push(state.membersByGroup.size);
    });
    for (const call of bridge.open('list_group_members')) call.resolve(membersPage([`m${call.args.groupId}@x.test`]));
    await settle();
    await nextFrame();
    expect(shown).toEqual([4]);
    expect(store().resolving).toEqual({ done: 4, total: 5 });
    bridge.open('list_group_members')[0]!.resolve(membersPage(['last@x.test']));
    await running;
    unsubscribe();
    expect(shown).toEqual([4, 5]);
    expect(store().resolving).toBeNull();
  });

  it('counts progress, keeps a failed group failed until the next load, and stops applying after a load', async () => {
    const bridge = await loaded([1, 2]);
    const running = store().resolve();
    expect(store().resolving).toEqual({ done: 0, total: 2 });
    bridge.open('list_group_members')[0]!.reject(commandError('groupNotFound'));
    await settle();
    expect(store().resolving).toEqual({ done: 0, total: 2 });
    await nextFrame();
    expect(store().resolving).toEqual({ done: 1, total: 2 });
    expect(store().membersByGroup.get(1)?.kind).toBe('failed');
    bridge.open('list_group_members')[0]!.resolve(membersPage(['b@x.test']));
    await running;
    expect(store().membersByGroup.get(1)).toEqual({ kind: 'failed', message: i18n.t('errors.groupNotFound') });

    // Asked again: nothing is left to ask.
    await store().resolve();
    expect(bridge.named('list_group_members')).toHaveLength(2);

    // A new load empties the members and voids a resolution under way.
    await store().load();
    expect(store().membersByGroup.size).toBe(0);
    const stale = store().resolve();
    const pendingLoad = store().load();
    for (const call of bridge.open('list_group_members')) call.resolve(membersPage(['late@x.test']));
    await Promise.all([stale, pendingLoad]);
    expect(store().membersByGroup.size).toBe(0);
    expect(store().resolving).toBeNull();
  });
});
