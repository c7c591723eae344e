import type { GroupMemberDto, GroupMembersDto } from './types';

export const MEMBERS_PAGE_SIZE = 50;

export const isOwner = (member: GroupMemberDto) => member.role === 'Owner';

/**
 * The group's member figure: the server's count when it sends one; current servers send only paging,
 * so once no further page is left the members loaded are all there are; until then it is unknown.
 */
export const memberTotalOf = (reply: GroupMembersDto, loaded: number): number | null =>
  reply.totalCount ?? (reply.hasNext ? null : loaded);

export interface AddableAccounts<T> {
  addable: T[];
  allAlreadyMembers: boolean;
}

/** The accounts not yet in the group, compared by exact email. */
export function splitAddableUsers<T extends { email: string }>(
  accounts: readonly T[],
  memberEmails: ReadonlySet<string>,
): AddableAccounts<T> {
  const addable = accounts.filter((account) => !memberEmails.has(account.email));
  return { addable, allAlreadyMembers: accounts.length > 0 && addable.length === 0 };
}
