import { collatorCompare } from '@/lib/collator';
import type { LibraryDto } from '@/libraries/types';
import { NO_ACCESS_TONE, strongestTone, type AccessTone, type Tone } from './tones';
import type { AccessLibrary, AccessPath, StrongestPermission, UserAccess } from './types';

export const emptyUserAccess: UserAccess = {
  libraries: [],
  ownedError: null,
  besharedError: null,
  groupsError: null,
  groupErrors: [],
  permissionLookupError: null,
};

/** What a path offers from this panel: nothing (with the reason), revoking the share, or leaving the group. */
export type SeverAction =
  | { kind: 'none'; reasonKey: string }
  | { kind: 'revokeShare' }
  | { kind: 'leaveGroup'; groupId: number; groupName: string };

export function severActionOf(path: AccessPath): SeverAction {
  switch (path.kind) {
    case 'owned':
      return { kind: 'none', reasonKey: 'access.ownedNoAction' };
    case 'directShare':
      return { kind: 'revokeShare' };
    case 'viaGroup':
      return path.isGroupOwner
        ? { kind: 'none', reasonKey: 'access.groupOwnerNoAction' }
        : { kind: 'leaveGroup', groupId: path.groupId, groupName: path.groupName };
  }
}

export function accessSeverConfirmKey(action: SeverAction): string {
  return action.kind === 'leaveGroup' ? 'access.confirmLeaveGroup' : 'access.confirmRevokeShare';
}

/** A text key with its parameters; a `permission` parameter holds a code the caller translates. */
export interface AccessText {
  key: string;
  permission?: string;
  group?: string;
}

export function accessPathLabel(path: AccessPath): AccessText {
  switch (path.kind) {
    case 'owned':
      return { key: 'access.pathOwned' };
    case 'directShare':
      return path.permission === null
        ? { key: 'access.pathDirectShareUnknown' }
        : { key: 'access.pathDirectShare', permission: path.permission };
    case 'viaGroup':
      return { key: 'access.pathViaGroup', group: path.groupName, permission: path.permission };
  }
}

export function strongestLabel(strongest: StrongestPermission): AccessText {
  switch (strongest.kind) {
    case 'owner':
      return { key: 'access.strongestOwner' };
    case 'unknown':
      return { key: 'access.strongestUnknown' };
    case 'exactly':
      return { key: 'access.strongestExactly', permission: strongest.permission };
    case 'atLeast':
      return { key: 'access.strongestAtLeast', permission: strongest.permission };
  }
}

const TONE_ORDER: readonly Tone[] = ['full', 'readOnly', 'none', 'unknown'];

export interface ToneSegment {
  tone: Tone;
  count: number;
  percent: number;
}

/** The share of each tone present, in a fixed order; the last width makes the sum exactly 100. */
export function toneSegments(tones: readonly Tone[]): ToneSegment[] {
  if (tones.length === 0) return [];
  const segments = TONE_ORDER.map((tone) => {
    const count = tones.filter((each) => each === tone).length;
    return { tone, count, percent: (count / tones.length) * 100 };
  }).filter((segment) => segment.count > 0);
  const last = segments[segments.length - 1];
  if (last) last.percent = 100 - segments.slice(0, -1).reduce((sum, segment) => sum + segment.percent, 0);
  return segments;
}

export function hasAccessErrors(access: UserAccess): boolean {
  return (
    access.ownedError !== null ||
    access.besharedError !== null ||
    access.groupsError !== null ||
    access.groupErrors.length > 0 ||
    access.permissionLookupError !== null
  );
}

/** How many libraries each group opens to the user (a library counts once per group). */
export function groupLibraryCounts(libraries: readonly AccessLibrary[]): Map<number, number> {
  const counts = new Map<number, number>();
  for (const library of libraries) {
    const groups = new Set<number>();
    for (const path of library.paths) if (path.kind === 'viaGroup') groups.add(path.groupId);
    for (const group of groups) counts.set(group, (counts.get(group) ?? 0) + 1);
  }
  return counts;
}

export interface NoAccessRow {
  repoId: string;
  name: string;
  ownerName: string;
}

/** The server's libraries the user does not reach, by owner then name in the language's collation. */
export function noAccessRows(
  all: readonly LibraryDto[],
  reached: readonly AccessLibrary[],
  language: string,
): NoAccessRow[] {
  const reachedIds = new Set(reached.map((library) => library.repoId));
  const compare = collatorCompare(language);
  return all
    .filter((library) => !reachedIds.has(library.id))
    .map((library) => ({
      repoId: library.id,
      name: library.name,
      ownerName: library.ownerName !== '' ? library.ownerName : library.ownerContactEmail,
    }))
    .sort((a, b) => compare(a.ownerName, b.ownerName) || compare(a.name, b.name));
}

/** One row of the panel; a no-access row has no paths and no strongest permission. */
export interface AccessViewRow {
  repoId: string;
  name: string;
  ownerName: string;
  paths: AccessPath[];
  strongest: StrongestPermission | null;
  tone: AccessTone;
  /** The name and the owner's name folded to lower case once, for the search. */
  folded: { name: string; ownerName: string };
}

export function accessViewRows(
  libraries: readonly AccessLibrary[],
  noAccess: readonly NoAccessRow[],
  language: string,
): AccessViewRow[] {
  const folded = (row: { name: string; ownerName: string }) => ({
    name: row.name.toLocaleLowerCase(language),
    ownerName: row.ownerName.toLocaleLowerCase(language),
  });
  return [
    ...libraries.map((library) => ({ ...library, tone: strongestTone(library.strongest), folded: folded(library) })),
    ...noAccess.map((row) => ({ ...row, paths: [], strongest: null, tone: NO_ACCESS_TONE, folded: folded(row) })),
  ];
}

/** The tone filter first, then the search on name and owner name, case-insensitive. */
export function filterAccessRows(
  rows: readonly AccessViewRow[],
  tone: Tone | null,
  search: string,
  language: string,
): AccessViewRow[] {
  const needle = search.trim().toLocaleLowerCase(language);
  return rows.filter(
    (row) =>
      (tone === null || row.tone.tone === tone) &&
      (needle === '' || row.folded.name.includes(needle) || row.folded.ownerName.includes(needle)),
  );
}
