import { collatorCompare } from '@/lib/collator';
import { keptPerList } from '@/lib/kept-per-list';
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
  /** What a person has of a library; undefined where no path reaches them. */
  cellAt: (repoId: string, email: string) => AccessGridCell | undefined;
  unresolvedGroups: { id: number; name: string }[];
}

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

// Most cells are reached the same few ways (one direct share of "rw", say): each way is made into a
// cell once, kept for every grid, and the cells that share it share the object, which no one changes.
// So a cell is the same object from one grid to the next, and a view drawn from it can tell it is.
// The ways are keyed as JSON, whose quoting keeps apart codes of the server's own that hold any text.
const cellsByPaths = new Map<string, AccessGridCell>();

// The cells of one library, from its rows: only the libraries a grid shows are ever worked out, and each once.
function libraryCells(
  rows: readonly ShareMapRow[],
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>,
): Map<string, AccessGridCell> {
  const grants = new Map<string, Grant[]>();
  const grant = (email: string, code: string, via: Grant['via']) => {
    const list = grants.get(email);
    if (list) list.push({ code, via });
    else grants.set(email, [{ code, via }]);
  };
  for (const row of rows) {
    const { target } = row;
    if (target.kind === 'user') {
      grant(target.email, row.permission, 'direct');
      continue;
    }
    const entry = membersByGroup.get(target.id);
    if (entry?.kind === 'resolved') for (const member of entry.members) grant(member.email, row.permission, 'group');
  }
  const cells = new Map<string, AccessGridCell>();
  for (const [email, list] of grants) {
    const paths = JSON.stringify(list.map((each) => [each.via, each.code]));
    let cell = cellsByPaths.get(paths);
    if (!cell) {
      cell = cellOf(list);
      cellsByPaths.set(paths, cell);
    }
    cells.set(email, cell);
  }
  return cells;
}

// The libraries' order by name, kept per list of rows and language: the grid is built again with each
// group whose members arrive, and the order does not depend on them.
const libraryOrders = keptPerList<readonly ShareMapRow[], readonly string[]>();

const libraryOrder = (rows: readonly ShareMapRow[], language: string): readonly string[] =>
  libraryOrders(rows, language, () => {
    const names = new Map<string, string>();
    for (const row of rows) if (!names.has(row.repoId)) names.set(row.repoId, row.repoName);
    const compare = collatorCompare(language);
    return [...names].sort((a, b) => compare(a[1], b[1])).map(([repoId]) => repoId);
  });

/** A library of the rows, the rows that share it, and the groups among them. */
interface IndexedLibrary {
  repoId: string;
  repoName: string;
  rows: ShareMapRow[];
  groupIds: number[];
  /** The library as the grid hands it out, one object for each answer to whether it is uncertain. */
  certain: AccessGridLibrary;
  uncertainToo: AccessGridLibrary;
}

/**
 * What a grid takes from its rows whatever the members: the libraries with their rows, and the ways
 * people are named in the rows' order (a person's own share, or a group whose members name theirs),
 * each person and each group at its first row: a later one never changes a name already given.
 */
interface RowsIndex {
  libraries: Map<string, IndexedLibrary>;
  naming: ReadonlyArray<{ email: string; label: string } | { groupId: number; name: string }>;
}

function rowsIndexOf(rows: readonly ShareMapRow[]): RowsIndex {
  const libraries = new Map<string, IndexedLibrary>();
  const naming: RowsIndex['naming'][number][] = [];
  const namedPeople = new Set<string>();
  const namedGroups = new Set<number>();
  for (const row of rows) {
    let library = libraries.get(row.repoId);
    if (!library) {
      const { repoId, repoName } = row;
      library = {
        repoId,
        repoName,
        rows: [],
        groupIds: [],
        certain: { repoId, repoName, uncertain: false },
        uncertainToo: { repoId, repoName, uncertain: true },
      };
      libraries.set(repoId, library);
    }
    library.rows.push(row);
    const { target } = row;
    if (target.kind === 'user') {
      const label = target.name !== '' ? target.name : target.email;
      // A person named by an empty label may still be named by a later row.
      if (!namedPeople.has(target.email)) naming.push({ email: target.email, label });
      if (label !== '') namedPeople.add(target.email);
      continue;
    }
    library.groupIds.push(target.id);
    if (!namedGroups.has(target.id)) {
      namedGroups.add(target.id);
      // Named as its first row names it.
      naming.push({ groupId: target.id, name: target.name !== '' ? target.name : String(target.id) });
    }
  }
  return { libraries, naming };
}

const rowsIndexes = keptPerList<readonly ShareMapRow[], RowsIndex>();

/** People by libraries: who reaches which library, directly or through a group whose members are known. */
export function buildAccessGrid(
  rows: readonly ShareMapRow[],
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>,
  language: string,
): AccessGrid {
  // Built again with each group whose members arrive: only what the members change is worked out anew.
  const index = rowsIndexes(rows, '', () => rowsIndexOf(rows));
  const people = new Map<string, string>();
  const unresolved = new Map<number, string>();

  // The first label that is not empty wins.
  const recordPerson = (email: string, label: string) => {
    if (!people.get(email)) people.set(email, label);
  };
  const isResolved = (groupId: number) => membersByGroup.get(groupId)?.kind === 'resolved';

  for (const way of index.naming) {
    if ('email' in way) {
      recordPerson(way.email, way.label);
      continue;
    }
    const members = membersByGroup.get(way.groupId);
    if (!members || members.kind === 'failed') {
      unresolved.set(way.groupId, way.name);
      continue;
    }
    for (const member of members.members)
      recordPerson(member.email, member.name !== '' ? member.name : displayNameOf(member.contactEmail, member.email));
  }

  const compare = collatorCompare(language);
  const cellsByLibrary = new Map<string, Map<string, AccessGridCell>>();
  const cellAt = (repoId: string, email: string) => {
    let cells = cellsByLibrary.get(repoId);
    if (!cells) {
      cells = libraryCells(index.libraries.get(repoId)?.rows ?? [], membersByGroup);
      cellsByLibrary.set(repoId, cells);
    }
    return cells.get(email);
  };
  return {
    people: [...people].map(([email, label]) => ({ email, label })).sort((a, b) => compare(a.label, b.label)),
    libraries: libraryOrder(rows, language).map((repoId) => {
      const library = index.libraries.get(repoId)!;
      return library.groupIds.every(isResolved) ? library.certain : library.uncertainToo;
    }),
    cellAt,
    unresolvedGroups: [...unresolved].map(([id, name]) => ({ id, name })),
  };
}
