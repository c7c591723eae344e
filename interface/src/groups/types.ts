/** A group as the commands return it. */
export interface GroupDto {
  id: number;
  name: string;
  owner: string;
  ownerName: string;
  createdAt: string | null;
}

/** The name under which the shell hands an open group around. */
export type Group = GroupDto;

export interface GroupListDto {
  groups: GroupDto[];
  hasNextPage: boolean;
  currentPage: number;
  perPage: number;
}

export interface NewGroupInput {
  name: string;
  owner: string;
}

export type GroupRole = 'Owner' | 'Admin' | 'Member';

/** One of an account's groups, with the account's role in it. */
export interface UserGroupDto extends GroupDto {
  role: GroupRole;
}

export interface GroupMemberDto {
  email: string;
  name: string;
  contactEmail: string | null;
  loginId: string;
  isAdmin: boolean;
  role: GroupRole;
}

export interface GroupMembersDto {
  groupId: number;
  groupName: string;
  members: GroupMemberDto[];
  hasNext: boolean;
  totalCount: number | null;
}

/** A group's whole member list, and whether it stopped at the page limit. */
export interface AllGroupMembers {
  members: GroupMemberDto[];
  truncated: boolean;
}

export interface FailedMemberDto {
  email: string;
  errorMsg: string;
}

export interface AddMembersOutcomeDto {
  success: GroupMemberDto[];
  failed: FailedMemberDto[];
}

export interface GroupLibraryDto {
  repoId: string;
  name: string;
  size: number;
  sharedByName: string;
  permission: string;
  encrypted: boolean;
}
