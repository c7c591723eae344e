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

/** One direct library-level share of the server-wide map: the library's fields, then whom and how. */
export interface ShareMapRow {
  repoId: string;
  repoName: string;
  owner: string;
  ownerName: string;
  ownerContactEmail: string;
  groupName: string | null;
  target: ShareTarget;
  permission: string;
}

/** A share request of the map that failed: one half (user or group shares) of one library. */
export interface ShareMapFailure {
  repoId: string;
  repoName: string;
  shareType: 'user' | 'group';
  error: CommandError;
}

export interface ShareMap {
  rows: ShareMapRow[];
  librariesScanned: number;
  truncated: boolean;
  failures: ShareMapFailure[];
}

export interface ShareMapMember {
  email: string;
  name: string;
  contactEmail: string | null;
}

/** What is known of one group's members for the map: the list, or why it could not be read. */
export type GroupMembersEntry =
  { kind: 'resolved'; members: ShareMapMember[]; truncated: boolean } | { kind: 'failed'; message: string };

/** One worksheet of the permission report; every cell is text. */
export interface ReportSheet {
  name: string;
  headers: string[];
  rows: string[][];
}

export interface ShareReport {
  sheets: ReportSheet[];
}
