import type { CommandError } from '@/ipc/errors';

/** Whom a share reaches; the name may be empty. */
export type ShareTarget = { kind: 'user'; email: string; name: string } | { kind: 'group'; id: number; name: string };

/** One direct share of a library: its target and the server's permission code. */
export interface ShareEntry {
  target: ShareTarget;
  permission: string;
}

/** Both halves of a library's shares; a half that failed is empty and carries its error. */
export interface LibraryShares {
  users: ShareEntry[];
  groups: ShareEntry[];
  usersError: CommandError | null;
  groupsError: CommandError | null;
}

export type LinkKind = 'share' | 'upload';
export type LinkOrderBy = 'ctime' | 'view_cnt';
export type SortDirection = 'asc' | 'desc';

/** One share or upload link of a list page. */
export interface LinkRow {
  /** A share link's item name, an upload link's folder path. */
  name: string;
  token: string;
  creatorEmail: string;
  /** May be empty. */
  creatorName: string;
  ctime: string | null;
  viewCnt: number;
  /** Null: the link never expires. */
  expireDate: string | null;
  isExpired: boolean;
}

export interface LinkPage {
  links: LinkRow[];
  count: number;
  page: number;
  perPage: number;
}

export interface LinkDetail {
  token: string;
  repoId: string;
  repoName: string;
  path: string;
  objName: string;
  /** Null when the server does not say (upload links). */
  isDir: boolean | null;
  link: string;
  creatorEmail: string;
  creatorName: string;
  ctime: string | null;
  viewCnt: number;
  expireDate: string | null;
  isExpired: boolean;
}

/** One path by which a user reaches a library. */
export type AccessPath =
  | { kind: 'owned' }
  | { kind: 'directShare'; permission: string | null }
  | { kind: 'viaGroup'; groupId: number; groupName: string; permission: string; isGroupOwner: boolean };

/** What a library's paths add up to; `permission` is "r", "rw" or "admin". */
export type StrongestPermission =
  | { kind: 'owner' }
  | { kind: 'exactly'; permission: string }
  | { kind: 'atLeast'; permission: string }
  | { kind: 'unknown' };

export interface AccessLibrary {
  repoId: string;
  name: string;
  ownerName: string;
  paths: AccessPath[];
  strongest: StrongestPermission;
}

export interface GroupAccessError {
  groupId: number;
  groupName: string;
  error: CommandError;
}

/** A user's access rows and the failure of each source that could not be read. */
export interface UserAccess {
  libraries: AccessLibrary[];
  ownedError: CommandError | null;
  besharedError: CommandError | null;
  groupsError: CommandError | null;
  groupErrors: GroupAccessError[];
  permissionLookupError: CommandError | null;
}
