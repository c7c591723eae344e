import { invoke } from '@/ipc/bridge';

/** A group as the group list and search return it. */
export interface GroupDto {
  id: number;
  name: string;
  owner: string;
  ownerName: string;
  createdAt: string | null;
}

export type GroupRole = 'Owner' | 'Admin' | 'Member';

/** One of an account's groups, with the account's role in it. */
export interface UserGroupDto extends GroupDto {
  role: GroupRole;
}

export const listUserGroups = (email: string) => invoke<UserGroupDto[]>('list_user_groups', { email });

export const addUserToGroup = (groupId: number, email: string) =>
  invoke<null>('add_user_to_group', { groupId, email });

export const removeUserFromGroup = (groupId: number, email: string, isOwner: boolean) =>
  invoke<null>('remove_user_from_group', { groupId, email, isOwner });

export const setGroupMemberAdmin = (groupId: number, email: string, isAdmin: boolean, isOwner: boolean) =>
  invoke<unknown>('set_group_member_admin', { groupId, email, isAdmin, isOwner });

export const searchGroups = (query: string) => invoke<GroupDto[]>('search_groups', { query });
