import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { commandError, installBridge } from '@/test/fake-bridge';
import { useGroupCounts } from './useGroupCounts';

const membersReply = (totalCount: number | null) => ({
  groupId: 0,
  groupName: '',
  members: [],
  hasNext: false,
  totalCount,
});

function setup(ids: number[], enabled = true) {
  const bridge = installBridge();
  const hook = renderHook(({ list, on }) => useGroupCounts(list, on), { initialProps: { list: ids, on: enabled } });
  const openIds = () => bridge.open().map((call) => `${call.command}:${call.args.groupId}`);
  const settle = async (
    command: string,
    groupId: number,
    outcome: (call: { resolve: (v: unknown) => void; reject: (e: unknown) => void }) => void,
  ) => {
    const call = bridge.open(command).find((each) => each.args.groupId === groupId);
    if (!call) throw new Error(`no open ${command} for ${groupId}`);
    await act(async () => outcome(call));
  };
  return { bridge, hook, openIds, settle };
}

describe('useGroupCounts', () => {
  it('counts four groups at a time in list order, a group taking both its replies before the next starts', async () => {
    const ids = [11, 12, 13, 14, 15, 16];
    const { bridge, hook, openIds, settle } = setup(ids);
    expect([...hook.result.current.values()].every((entry) => entry.status === 'loading')).toBe(true);
    expect(openIds()).toEqual([
      'list_group_members:11',
      'count_group_libraries:11',
      'list_group_members:12',
      'count_group_libraries:12',
      'list_group_members:13',
      'count_group_libraries:13',
      'list_group_members:14',
      'count_group_libraries:14',
    ]);
    expect(bridge.named('list_group_members')[0]!.args).toEqual({ groupId: 11, page: 1, perPage: 1 });

    await settle('list_group_members', 12, (call) => call.resolve(membersReply(7)));
    expect(openIds()).toHaveLength(7);
    await settle('count_group_libraries', 12, (call) => call.resolve(3));
    expect(hook.result.current.get(12)).toEqual({ status: 'ready', members: 7, libraries: 3 });
    expect(openIds().slice(-2)).toEqual(['list_group_members:15', 'count_group_libraries:15']);

    // One failed half fails the row, once the other half has settled too.
    await settle('count_group_libraries', 11, (call) => call.reject(commandError('network')));
    expect(hook.result.current.get(11)?.status).toBe('loading');
    await settle('list_group_members', 11, (call) => call.resolve(membersReply(null)));
    expect(hook.result.current.get(11)).toEqual({ status: 'failed', members: null, libraries: null });
    expect(openIds().slice(-2)).toEqual(['list_group_members:16', 'count_group_libraries:16']);

    await settle('list_group_members', 13, (call) => call.resolve(membersReply(null)));
    await settle('count_group_libraries', 13, (call) => call.resolve(0));
    expect(hook.result.current.get(13)).toEqual({ status: 'ready', members: null, libraries: 0 });
    expect(openIds()).toHaveLength(6);
    expect(bridge.calls).toHaveLength(12);
  });

  it('drops the replies of an old generation and stops its workers from starting more', async () => {
    const { bridge, hook, openIds, settle } = setup([1, 2, 3, 4, 5]);
    hook.rerender({ list: [1, 2, 3, 4, 5], on: false });
    expect(hook.result.current.size).toBe(0);
    await settle('list_group_members', 1, (call) => call.resolve(membersReply(2)));
    await settle('count_group_libraries', 1, (call) => call.resolve(1));
    expect(hook.result.current.size).toBe(0);
    expect(bridge.calls).toHaveLength(8);

    // A new list (another page) starts over, beside the old generation's requests still out.
    hook.rerender({ list: [9], on: true });
    expect(hook.result.current.get(9)?.status).toBe('loading');
    expect(openIds().slice(-2)).toEqual(['list_group_members:9', 'count_group_libraries:9']);
    await settle('list_group_members', 2, (call) => call.resolve(membersReply(4)));
    await settle('count_group_libraries', 2, (call) => call.resolve(4));
    expect([...hook.result.current.keys()]).toEqual([9]);
    await settle('list_group_members', 9, (call) => call.resolve(membersReply(5)));
    await settle('count_group_libraries', 9, (call) => call.resolve(2));
    expect(hook.result.current.get(9)).toEqual({ status: 'ready', members: 5, libraries: 2 });
    expect(bridge.calls).toHaveLength(10);
  });

  it('asks for nothing while off or for an empty list', () => {
    const { bridge, hook } = setup([1, 2], false);
    expect(hook.result.current.size).toBe(0);
    hook.rerender({ list: [], on: true });
    expect(hook.result.current.size).toBe(0);
    expect(bridge.calls).toHaveLength(0);
  });
});
