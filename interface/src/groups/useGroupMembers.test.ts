import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, deferred, installBridge, type Routes } from '@/test/fake-bridge';
import type { GroupMemberDto } from './types';
import { useGroupMembers } from './useGroupMembers';

const member = (email: string, change: Partial<GroupMemberDto> = {}): GroupMemberDto => ({
  email,
  name: '',
  contactEmail: null,
  loginId: '',
  isAdmin: false,
  role: 'Member',
  ...change,
});

const REFUSAL = 'User ann@x.test is already a member.';

function setup(refuseReAdd = false, overrides: Routes = {}) {
  const bridge = installBridge({
    list_group_members: () => ({ groupId: 7, groupName: 'Sales', members: [], hasNext: false, totalCount: 0 }),
    remove_group_member: () => null,
    set_group_member_admin: (args) => member(args.email as string, { isAdmin: args.isAdmin as boolean }),
    add_group_members: (args) => {
      const emails = args.emails as string[];
      return refuseReAdd
        ? { success: [], failed: emails.map((email) => ({ email, errorMsg: REFUSAL })) }
        : { success: emails.map((email) => member(email)), failed: [] };
    },
    ...overrides,
  });
  const hook = renderHook(() => useGroupMembers({ id: 7, name: 'Old name' }));
  return { bridge, hook };
}

const callsAfter = (calls: { command: string; args: Record<string, unknown> }[], start: number) =>
  calls.slice(start).map(({ command, args }) => ({ command, ...args }));
const toasts = () => useFeedbackStore.getState().toasts;

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('removing a member with undo', () => {
  const ann = 'ann@x.test';
  const reload = { command: 'list_group_members', groupId: 7, page: 1, perPage: 50 };
  const reAdd = { command: 'add_group_members', groupId: 7, emails: [ann] };
  const reAdmin = { command: 'set_group_member_admin', groupId: 7, email: ann, isAdmin: true, isOwner: false };

  it.each([
    ['an administrator comes back as one', true, false, [reAdd, reAdmin, reload], 'success', 'Ann is back in Sales.'],
    ['a plain member comes back as a member', false, false, [reAdd, reload], 'success', 'Ann is back in Sales.'],
    ['a refused re-add fails the undo with the server text', true, true, [reAdd], 'undoError', REFUSAL],
  ] as const)('%s', async (_case, isAdmin, refuse, undoCalls, tone, finalMessage) => {
    const { bridge, hook } = setup(refuse);
    await waitFor(() => expect(hook.result.current.groupName).toBe('Sales'));
    const start = bridge.calls.length;
    await act(() =>
      hook.result.current.remove(member(ann, { name: 'Ann', isAdmin, role: isAdmin ? 'Admin' : 'Member' })),
    );
    expect(callsAfter(bridge.calls, start)).toEqual([
      { command: 'remove_group_member', groupId: 7, email: ann, isOwner: false },
      reload,
    ]);
    expect(hook.result.current.pendingEmail).toBeNull();
    const [toast] = toasts();
    expect(toast?.message).toBe('Ann removed from Sales — access gained through it is gone.');

    const beforeUndo = bridge.calls.length;
    await act(() => useFeedbackStore.getState().runUndo(toast!.id));
    expect(callsAfter(bridge.calls, beforeUndo)).toEqual(undoCalls);
    expect(toasts()[0]).toMatchObject({ tone, message: finalMessage });
  });

  it('shows a failed removal above the table, without reload or toast', async () => {
    const { bridge, hook } = setup(false, {
      remove_group_member: () => {
        throw commandError('groupNotFound');
      },
    });
    await waitFor(() => expect(hook.result.current.groupName).toBe('Sales'));
    const start = bridge.calls.length;
    await act(() => hook.result.current.remove(member(ann)));
    expect(hook.result.current.error).toBe('This group no longer exists on the server.');
    expect(hook.result.current.pendingEmail).toBeNull();
    expect(callsAfter(bridge.calls, start).map((call) => call.command)).toEqual(['remove_group_member']);
    expect(toasts()).toHaveLength(0);
  });
});

describe('the administrator toggle', () => {
  it.each([
    [false, 'bob@x.test is now an administrator.'],
    [true, 'bob@x.test is no longer an administrator.'],
  ])('from isAdmin %s sends the opposite, reloads page 1 and says so without undo', async (isAdmin, message) => {
    const { bridge, hook } = setup();
    await waitFor(() => expect(hook.result.current.groupName).toBe('Sales'));
    const start = bridge.calls.length;
    await act(() => hook.result.current.toggleAdmin(member('bob@x.test', { isAdmin })));
    expect(callsAfter(bridge.calls, start).map((call) => call.command)).toEqual([
      'set_group_member_admin',
      'list_group_members',
    ]);
    expect(bridge.calls[start]!.args).toEqual({ groupId: 7, email: 'bob@x.test', isAdmin: !isAdmin, isOwner: false });
    expect(toasts()).toMatchObject([{ message, undo: null }]);
  });
});

const page = (emails: string[], hasNext: boolean, totalCount: number | null = null) => ({
  groupId: 7,
  groupName: 'Sales',
  members: emails.map((email) => member(email)),
  hasNext,
  totalCount,
});

describe('the member figure', () => {
  it('without a server count is unknown while pages are left and the number loaded after the last', async () => {
    const pages: Record<number, ReturnType<typeof page>> = {
      1: page(['a@x.test', 'b@x.test'], true),
      2: page(['c@x.test'], false),
    };
    const { hook } = setup(false, { list_group_members: (args) => pages[args.page as number] });
    await waitFor(() => expect(hook.result.current.members).toHaveLength(2));
    expect(hook.result.current.memberTotal).toBeNull();
    await act(() => hook.result.current.load(2, true));
    expect(hook.result.current.members).toHaveLength(3);
    expect(hook.result.current.memberTotal).toBe(3);
  });

  it("keeps the server's count when one comes", async () => {
    const { hook } = setup(false, { list_group_members: () => page(['a@x.test'], false, 120) });
    await waitFor(() => expect(hook.result.current.groupName).toBe('Sales'));
    expect(hook.result.current.memberTotal).toBe(120);
  });
});

describe("a change's refusal", () => {
  it('stands through the reply of a page begun before it, and goes when the next load starts', async () => {
    const second = deferred<ReturnType<typeof page>>();
    const { hook } = setup(false, {
      list_group_members: (args) => (args.page === 1 ? page(['a@x.test'], true) : second.promise),
      set_group_member_admin: () => {
        throw commandError('groupNotFound');
      },
    });
    await waitFor(() => expect(hook.result.current.members).toHaveLength(1));
    let more = Promise.resolve();
    act(() => void (more = hook.result.current.load(2, true)));
    await act(() => hook.result.current.toggleAdmin(member('a@x.test')));
    const refusal = 'This group no longer exists on the server.';
    expect(hook.result.current.error).toBe(refusal);
    await act(async () => {
      second.resolve(page(['b@x.test'], false));
      await more;
    });
    expect(hook.result.current.members).toHaveLength(2);
    expect(hook.result.current.error).toBe(refusal);

    await act(() => hook.result.current.load(1, false));
    expect(hook.result.current.error).toBeNull();
  });
});
