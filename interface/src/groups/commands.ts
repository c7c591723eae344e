import { invoke } from '@/ipc/bridge';
import { membersListPage, PICKER_PAGE_SIZE, steppedListPage, walkPages, type PagedSource } from '@/lib/list-page';
import type {
  AddMembersOutcomeDto,
  AllGroupMembers,
  GroupDto,
  GroupLibraryDto,
  GroupListDto,
  GroupMemberDto,
  GroupMembersDto,
  NewGroupInput,
  UserGroupDto,
} from './types';

export const listGroups = (page: number, perPage: number) => invoke<GroupListDto>('list_groups', { page, perPage });
export const searchGroups = (query: string) => invoke<GroupDto[]>('search_groups', { query });

/** The server's groups for a picker: paged while browsing, whole while searching. */
export const groupPages: PagedSource<GroupDto> = {
  page: (page) => listGroups(page, PICKER_PAGE_SIZE).then(steppedListPage('groups')),
  search: searchGroups,
};
export const createGroup = (input: NewGroupInput) => invoke<GroupDto>('create_group', { input });
export const renameGroup = (groupId: number, newName: string) => invoke<GroupDto>('rename_group', { groupId, newName });
export const transferGroupOwner = (groupId: number, newOwner: string) =>
  invoke<GroupDto>('transfer_group_owner', { groupId, newOwner });
export const deleteGroup = (groupId: number) => invoke<null>('delete_group', { groupId });
export const countGroupLibraries = (groupId: number) => invoke<number>('count_group_libraries', { groupId });
export const listGroupLibraries = (groupId: number) => invoke<GroupLibraryDto[]>('list_group_libraries', { groupId });
export const listGroupMembers = (groupId: number, page: number, perPage: number) =>
  invoke<GroupMembersDto>('list_group_members', { groupId, page, perPage });

/** Every member of a group, page by page, up to the walk's limit; the first failing page fails it all. */
export async function listAllGroupMembers(groupId: number): Promise<AllGroupMembers> {
  const { rows, truncated } = await walkPages((page, perPage) =>
    listGroupMembers(groupId, page, perPage).then(membersListPage),
  );
  return { members: rows, truncated };
}

export const addGroupMembers = (groupId: number, emails: string[]) =>
  invoke<AddMembersOutcomeDto>('add_group_members', { groupId, emails });
export const removeGroupMember = (groupId: number, email: string, isOwner: boolean) =>
  invoke<null>('remove_group_member', { groupId, email, isOwner });
export const setGroupMemberAdmin = (groupId: number, email: string, isAdmin: boolean, isOwner: boolean) =>
  invoke<GroupMemberDto>('set_group_member_admin', { groupId, email, isAdmin, isOwner });

// Membership seen from one account's side, for the account's own page.
export const listUserGroups = (email: string) => invoke<UserGroupDto[]>('list_user_groups', { email });
export const addUserToGroup = (groupId: number, email: string) => invoke<null>('add_user_to_group', { groupId, email });
export const removeUserFromGroup = (groupId: number, email: string, isOwner: boolean) =>
  invoke<null>('remove_user_from_group', { groupId, email, isOwner });
