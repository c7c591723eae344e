import { describe, expect, it } from 'vitest';
import { pastedAddresses } from './AddGroupMembersPanel';
import { commandError, installBridge } from '@/test/fake-bridge';
import { listAllGroupMembers } from './commands';
import { splitAddableUsers } from './members';

describe('splitAddableUsers', () => {
  const accounts = ['a@x.test', 'B@x.test', 'c@x.test'].map((email) => ({ email }));
  it.each([
    ['leaves out exact members, keeping list order', ['a@x.test'], ['B@x.test', 'c@x.test'], false],
    [
      'offers an account that differs from a member only in case',
      ['b@x.test'],
      ['a@x.test', 'B@x.test', 'c@x.test'],
      false,
    ],
    ['knows when every account is already a member', ['a@x.test', 'B@x.test', 'c@x.test'], [], true],
  ])('%s', (_case, members, addable, allAlreadyMembers) => {
    const split = splitAddableUsers(accounts, new Set(members));
    expect(split.addable.map((account) => account.email)).toEqual(addable);
    expect(split.allAlreadyMembers).toBe(allAlreadyMembers);
  });

  it('does not call an empty list all members', () => {
    expect(splitAddableUsers([], new Set(['a@x.test']))).toEqual({ addable: [], allAlreadyMembers: false });
  });
});

describe('listAllGroupMembers', () => {
  const pageOf = (page: number, hasNext: boolean) => ({
    groupId: 3,
    groupName: 'g',
    members: Array.from({ length: 100 }, (_, index) => ({ email: `p${page}-${index}@x.test` })),
    hasNext,
    totalCount: null,
  });

  it('stops after 50 pages of 100 and says the list is cut', async () => {
    const bridge = installBridge({ list_group_members: (args) => pageOf(args.page as number, true) });
    const result = await listAllGroupMembers(3);
    expect(result.members).toHaveLength(5000);
    expect(result.truncated).toBe(true);
    expect(bridge.calls).toHaveLength(50);
    expect(bridge.calls[49]!.args).toEqual({ groupId: 3, page: 50, perPage: 100 });
  });

  it('ends at the first page without a next one, and fails as a whole when a page fails', async () => {
    installBridge({ list_group_members: (args) => pageOf(args.page as number, (args.page as number) < 2) });
    expect(await listAllGroupMembers(3)).toMatchObject({ truncated: false, members: { length: 200 } });

    installBridge({
      list_group_members: (args) => {
        if (args.page === 7) throw commandError('network', 'cut');
        return pageOf(args.page as number, true);
      },
    });
    await expect(listAllGroupMembers(3)).rejects.toMatchObject({ code: 'network' });
  });
});

describe('pastedAddresses', () => {
  it('keeps the trimmed non-empty lines in order, repeats included', () => {
    expect(pastedAddresses('a@x.test\r\n\n   \n b@x.test \r\na@x.test')).toEqual(['a@x.test', 'b@x.test', 'a@x.test']);
  });
});
