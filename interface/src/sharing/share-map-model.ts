import { collationRanks } from '@/lib/collator';
import { keptPerList } from '@/lib/kept-per-list';
import { uniqueKeys } from '@/lib/unique-keys';
import { isKnownPermission, shareTargetKey } from './share-matrix';
import type { ShareEntry, ShareMap, ShareMapFailure, ShareMapRow } from './types';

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

// Made once per map: the table is drawn afresh each time the view comes back from the grid.
const rowKeyCache = keptPerList<readonly ShareMapRow[], ReadonlyMap<ShareMapRow, string>>();

/** Each row's key over the whole map, so that a row keeps it through filters and sorting. */
export const shareMapRowKeys = (rows: readonly ShareMapRow[]): ReadonlyMap<ShareMapRow, string> =>
  rowKeyCache(rows, '', () => uniqueKeys(rows, shareMapRowKey));

function matchesPermission(filter: PermissionFilter, permission: string): boolean {
  if (filter === 'all') return true;
  if (filter === 'other') return !isKnownPermission(permission);
  return permission === filter;
}

// A row's searched text, made once per row: a map's rows do not change, and each key typed searches them all.
const searchTexts = new WeakMap<ShareMapRow, string>();

function searchTextOf(row: ShareMapRow): string {
  let text = searchTexts.get(row);
  if (text === undefined) {
    text = `${row.repoName} ${ownerLabel(row)} ${shareTargetLabel(row)}`.toLowerCase();
    searchTexts.set(row, text);
  }
  return text;
}

/** The rows that pass the filters, in their order; with no filter set, the list itself. */
export function filterShareMapRows(rows: readonly ShareMapRow[], filters: ShareMapFilters): readonly ShareMapRow[] {
  const needle = filters.query.trim().toLowerCase();
  if (filters.target === 'all' && filters.permission === 'all' && needle === '') return rows;
  return rows.filter(
    (row) =>
      (filters.target === 'all' || filters.target === row.target.kind) &&
      matchesPermission(filters.permission, row.permission) &&
      (needle === '' || searchTextOf(row).includes(needle)),
  );
}

const sortValue: Readonly<Record<ShareMapColumn, (row: ShareMapRow) => string>> = {
  library: (row) => row.repoName,
  owner: ownerLabel,
  target: shareTargetLabel,
  // The code itself, so that the order does not change with the language.
  permission: (row) => row.permission,
};

// The collation ranks of a list's values by column and language, kept while the list lives: the view
// sorts the same map again on every change of column or direction.
const rankCache = keptPerList<readonly ShareMapRow[], Int32Array>();

const ranksOf = (rows: readonly ShareMapRow[], column: ShareMapColumn, language: string): Int32Array =>
  rankCache(rows, `${language}\u0000${column}`, () => collationRanks(rows.map(sortValue[column]), language));

// The sorted copies, kept the same way: sorting back to an order seen before hands out the same list,
// so nothing made of it has to be made again.
const sortedCache = keptPerList<readonly ShareMapRow[], readonly ShareMapRow[]>();

/** A sorted copy, not to be changed; equal values keep their order in both directions. */
export function sortShareMapRows(
  rows: readonly ShareMapRow[],
  column: ShareMapColumn,
  ascending: boolean,
  language: string,
): readonly ShareMapRow[] {
  return sortedCache(rows, `${language}\u0000${column}\u0000${ascending}`, () => {
    const ranks = ranksOf(rows, column, language);
    const direction = ascending ? 1 : -1;
    const order = Array.from(rows.keys()).sort((a, b) => direction * (ranks[a]! - ranks[b]!));
    return order.map((index) => rows[index]!);
  });
}

/** What an opened group row needs of its library, found without walking the map. */
export interface ShareMapLibraryIndex {
  /** The library's shares with people. */
  directShares: (repoId: string) => readonly ShareEntry[];
  /** The library's listing of shares with people failed, so they are not known. */
  userSharesFailed: (repoId: string) => boolean;
}

const NO_SHARES: readonly ShareEntry[] = [];

function directSharesByLibrary(rows: readonly ShareMapRow[]): Map<string, ShareEntry[]> {
  const shares = new Map<string, ShareEntry[]>();
  for (const row of rows) {
    if (row.target.kind !== 'user') continue;
    const entry = { target: row.target, permission: row.permission };
    const list = shares.get(row.repoId);
    if (list) list.push(entry);
    else shares.set(row.repoId, [entry]);
  }
  return shares;
}

/** The index is made when a group is first opened, not with the map, whose rows it walks. */
export function shareMapLibraryIndex(map: ShareMap): ShareMapLibraryIndex {
  let shares: Map<string, ShareEntry[]> | null = null;
  let failed: Set<string> | null = null;
  return {
    directShares: (repoId) => {
      shares ??= directSharesByLibrary(map.rows);
      return shares.get(repoId) ?? NO_SHARES;
    },
    userSharesFailed: (repoId) => {
      failed ??= new Set(
        map.failures.filter((failure) => failure.shareType === 'user').map((failure) => failure.repoId),
      );
      return failed.has(repoId);
    },
  };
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
