import { collatorCompare } from '@/lib/collator';
import { isKnownPermission, shareTargetKey } from './share-matrix';
import type { ShareMapFailure, ShareMapRow } from './types';

export type TargetFilter = 'all' | 'user' | 'group';
export type PermissionFilter = 'all' | 'admin' | 'rw' | 'r' | 'other';
export type ShareMapColumn = 'library' | 'owner' | 'target' | 'permission';

export interface ShareMapFilters {
  target: TargetFilter;
  permission: PermissionFilter;
  query: string;
}

/** The name of whom a share reaches, or its address when the name is empty. */
export function shareTargetLabel(row: Pick<ShareMapRow, 'target'>): string {
  const { target } = row;
  if (target.name !== '') return target.name;
  return target.kind === 'user' ? target.email : String(target.id);
}

export function ownerLabel(row: Pick<ShareMapRow, 'owner' | 'ownerName' | 'ownerContactEmail'>): string {
  if (row.ownerName !== '') return row.ownerName;
  return row.ownerContactEmail !== '' ? row.ownerContactEmail : row.owner;
}

/** One table row's identity: the library and whom it is shared with. */
export const shareMapRowKey = (row: Pick<ShareMapRow, 'repoId' | 'target'>) =>
  `${row.repoId}:${shareTargetKey(row.target)}`;

function matchesPermission(filter: PermissionFilter, permission: string): boolean {
  if (filter === 'all') return true;
  if (filter === 'other') return !isKnownPermission(permission);
  return permission === filter;
}

export function filterShareMapRows(rows: readonly ShareMapRow[], filters: ShareMapFilters): ShareMapRow[] {
  const needle = filters.query.trim().toLowerCase();
  return rows.filter(
    (row) =>
      (filters.target === 'all' || filters.target === row.target.kind) &&
      matchesPermission(filters.permission, row.permission) &&
      (needle === '' || `${row.repoName} ${ownerLabel(row)} ${shareTargetLabel(row)}`.toLowerCase().includes(needle)),
  );
}

const sortValue: Readonly<Record<ShareMapColumn, (row: ShareMapRow) => string>> = {
  library: (row) => row.repoName,
  owner: ownerLabel,
  target: shareTargetLabel,
  // The code itself, so that the order does not change with the language.
  permission: (row) => row.permission,
};

/** A sorted copy; equal values keep their order in both directions. */
export function sortShareMapRows(
  rows: readonly ShareMapRow[],
  column: ShareMapColumn,
  ascending: boolean,
  language: string,
): ShareMapRow[] {
  const compare = collatorCompare(language);
  const value = sortValue[column];
  const direction = ascending ? 1 : -1;
  return [...rows].sort((a, b) => direction * compare(value(a), value(b)));
}

/** How many libraries a failure list touches: a library whose two halves failed counts once. */
export const failedLibraryCount = (failures: readonly ShareMapFailure[]) =>
  new Set(failures.map((failure) => failure.repoId)).size;

export interface ShareMapTargetCounts {
  users: number;
  groups: number;
}

export function distinctTargets(rows: readonly ShareMapRow[]): ShareMapTargetCounts {
  const users = new Set<string>();
  const groups = new Set<number>();
  for (const { target } of rows) {
    if (target.kind === 'user') users.add(target.email);
    else groups.add(target.id);
  }
  return { users: users.size, groups: groups.size };
}

/** The distinct groups that the map shares with, in order of first appearance. */
export function groupIdsOf(rows: readonly ShareMapRow[]): number[] {
  const ids = new Set<number>();
  for (const { target } of rows) if (target.kind === 'group') ids.add(target.id);
  return [...ids];
}
