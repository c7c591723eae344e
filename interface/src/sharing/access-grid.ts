import { collatorCompare } from '@/lib/collator';
import { displayNameOf } from '@/lib/format';
import { strongestTone, type Tone } from './tones';
import type { GroupMembersEntry, ShareMapRow, StrongestPermission } from './types';

const PERMISSION_RANK: Readonly<Record<string, number>> = { admin: 3, rw: 2, r: 1 };
const rankOf = (code: string): number | undefined =>
  Object.hasOwn(PERMISSION_RANK, code) ? PERMISSION_RANK[code] : undefined;

export interface AccessGridCell {
  /** The strongest known code; null when every path carries a code of the server's own. */
  code: string | null;
  tone: Tone;
  /** The real permission may be other than `code`. */
  uncertain: boolean;
  viaGroupOnly: boolean;
  alsoDirect: boolean;
  unknownCodes: readonly string[];
}

export interface AccessGridPerson {
  email: string;
  label: string;
}

export interface AccessGridLibrary {
  repoId: string;
  repoName: string;
  /** A group that shares it could not be resolved, so its people are not all known. */
  uncertain: boolean;
}

export interface AccessGrid {
  people: AccessGridPerson[];
  libraries: AccessGridLibrary[];
  cells: ReadonlyMap<string, AccessGridCell>;
  unresolvedGroups: { id: number; name: string }[];
}

export const accessCellKey = (repoId: string, email: string) => `${repoId}:${email}`;

interface Grant {
  code: string;
  via: 'direct' | 'group';
}

function cellOf(grants: readonly Grant[]): AccessGridCell {
  const unknownCodes = [...new Set(grants.filter((grant) => rankOf(grant.code) === undefined).map((g) => g.code))];
  let code: string | null = null;
  for (const grant of grants) {
    const rank = rankOf(grant.code);
    if (rank !== undefined && (code === null || rank > (rankOf(code) ?? 0))) code = grant.code;
  }
  const strongest: StrongestPermission =
    code === null ? { kind: 'unknown' } : { kind: unknownCodes.length > 0 ? 'atLeast' : 'exactly', permission: code };
  const { tone, uncertain } = strongestTone(strongest);
  const viaGroup = grants.some((grant) => grant.via === 'group');
  const direct = grants.some((grant) => grant.via === 'direct');
  return { code, tone, uncertain, viaGroupOnly: viaGroup && !direct, alsoDirect: viaGroup && direct, unknownCodes };
}

/** People by libraries: who reaches which library, directly or through a group whose members are known. */
export function buildAccessGrid(
  rows: readonly ShareMapRow[],
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>,
  language: string,
): AccessGrid {
  const people = new Map<string, string>();
  const libraries = new Map<string, AccessGridLibrary>();
  const grants = new Map<string, Grant[]>();
  const unresolved = new Map<number, string>();

  // The first label that is not empty wins.
  const recordPerson = (email: string, label: string) => {
    if (!people.get(email)) people.set(email, label);
  };
  const grant = (repoId: string, email: string, code: string, via: Grant['via']) => {
    const key = accessCellKey(repoId, email);
    const list = grants.get(key);
    if (list) list.push({ code, via });
    else grants.set(key, [{ code, via }]);
  };

  for (const row of rows) {
    let library = libraries.get(row.repoId);
    if (!library) {
      library = { repoId: row.repoId, repoName: row.repoName, uncertain: false };
      libraries.set(row.repoId, library);
    }
    const { target } = row;
    if (target.kind === 'user') {
      recordPerson(target.email, target.name !== '' ? target.name : target.email);
      grant(row.repoId, target.email, row.permission, 'direct');
      continue;
    }
    const entry = membersByGroup.get(target.id);
    if (!entry || entry.kind === 'failed') {
      library.uncertain = true;
      // Named as its first row names it.
      if (!unresolved.has(target.id)) unresolved.set(target.id, target.name !== '' ? target.name : String(target.id));
      continue;
    }
    for (const member of entry.members) {
      recordPerson(member.email, member.name !== '' ? member.name : displayNameOf(member.contactEmail, member.email));
      grant(row.repoId, member.email, row.permission, 'group');
    }
  }

  const compare = collatorCompare(language);
  // Most cells are reached the same few ways (one direct share of "rw", say): each way is made into a
  // cell once, and the cells that share it share the object, which no one changes.
  const cellsByPaths = new Map<string, AccessGridCell>();
  const cells = new Map<string, AccessGridCell>();
  for (const [key, list] of grants) {
    const paths = list.map((each) => `${each.via}:${each.code}`).join('\n');
    let cell = cellsByPaths.get(paths);
    if (!cell) {
      cell = cellOf(list);
      cellsByPaths.set(paths, cell);
    }
    cells.set(key, cell);
  }
  return {
    people: [...people].map(([email, label]) => ({ email, label })).sort((a, b) => compare(a.label, b.label)),
    libraries: [...libraries.values()].sort((a, b) => compare(a.repoName, b.repoName)),
    cells,
    unresolvedGroups: [...unresolved].map(([id, name]) => ({ id, name })),
  };
}
