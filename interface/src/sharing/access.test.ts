import { describe, expect, it } from 'vitest';
import type { LibraryDto } from '@/libraries/types';
import {
  filterAccessRows,
  accessViewRows,
  groupLibraryCounts,
  noAccessRows,
  severActionOf,
  toneSegments,
} from './access';
import { permissionTone, strongestTone } from './tones';
import type { AccessLibrary, AccessPath } from './types';

const via = (groupId: number, isGroupOwner = false, permission = 'r'): AccessPath => ({
  kind: 'viaGroup',
  groupId,
  groupName: `G${groupId}`,
  permission,
  isGroupOwner,
});

const row = (repoId: string, paths: AccessPath[], name = repoId, ownerName = 'Owner'): AccessLibrary => ({
  repoId,
  name,
  ownerName,
  paths,
  strongest: { kind: 'exactly', permission: 'r' },
});

describe('tones', () => {
  it('gives each permission and each strongest permission its tone, icon and certainty', () => {
    expect(['admin', 'rw', 'r', 'R', ''].map((code) => permissionTone(code))).toEqual([
      { tone: 'full', iconKind: 'folderAdmin' },
      { tone: 'full', iconKind: 'write' },
      { tone: 'readOnly', iconKind: 'read' },
      { tone: 'unknown', iconKind: 'unknown' },
      { tone: 'unknown', iconKind: 'unknown' },
    ]);
    expect(strongestTone({ kind: 'owner' })).toEqual({ tone: 'full', iconKind: 'owner', uncertain: false });
    expect(strongestTone({ kind: 'exactly', permission: 'r' })).toEqual({
      tone: 'readOnly',
      iconKind: 'read',
      uncertain: false,
    });
    // A lower bound keeps its tone only when it is already full access.
    expect(strongestTone({ kind: 'atLeast', permission: 'rw' })).toEqual({
      tone: 'full',
      iconKind: 'write',
      uncertain: true,
    });
    expect(strongestTone({ kind: 'atLeast', permission: 'r' })).toEqual({
      tone: 'unknown',
      iconKind: 'unknown',
      uncertain: true,
    });
    expect(strongestTone({ kind: 'unknown' })).toEqual({ tone: 'unknown', iconKind: 'unknown', uncertain: true });
  });
});

describe('access rows', () => {
  it('offers a sever only on a direct share and on a group the user does not own', () => {
    expect(severActionOf({ kind: 'owned' })).toEqual({ kind: 'none', reasonKey: 'access.ownedNoAction' });
    expect(severActionOf({ kind: 'directShare', permission: null })).toEqual({ kind: 'revokeShare' });
    expect(severActionOf(via(3, true))).toEqual({ kind: 'none', reasonKey: 'access.groupOwnerNoAction' });
    expect(severActionOf(via(4))).toEqual({ kind: 'leaveGroup', groupId: 4, groupName: 'G4' });
  });

  it('makes summary widths that add up to exactly 100, in a fixed tone order', () => {
    expect(toneSegments([])).toEqual([]);
    const thirds = toneSegments(['unknown', 'full', 'unknown']);
    expect(thirds.map((segment) => [segment.tone, segment.count])).toEqual([
      ['full', 1],
      ['unknown', 2],
    ]);
    expect(thirds[0]?.percent).toBeCloseTo(33.333, 2);
    expect(thirds.reduce((sum, segment) => sum + segment.percent, 0)).toBe(100);
    const sevenths = toneSegments(['full', 'readOnly', 'none', 'unknown', 'none', 'readOnly', 'full']);
    expect(sevenths.reduce((sum, segment) => sum + segment.percent, 0)).toBe(100);
  });

  it('lists the libraries not reached by owner then name in the language, naming an owner by contact when unnamed', () => {
    const library = (id: string, name: string, ownerName: string, ownerContactEmail = ''): LibraryDto => ({
      id,
      name,
      owner: 'o',
      ownerName,
      ownerContactEmail,
      groupName: null,
      size: 0,
      fileCount: 0,
      encrypted: false,
      status: 'normal',
      lastModified: null,
    });
    const all = [
      library('1', 'zeta', 'Zoltán'),
      library('2', 'beta', 'Ádám'),
      library('3', 'Alpha', 'Ádám'),
      library('4', 'reached', 'Bob'),
      library('5', 'x', '', 'carol@x.hu'),
      library('6', 'y', 'Éva'),
    ];
    // Code-point order would put the accented owners last.
    expect(noAccessRows(all, [row('4', [{ kind: 'owned' }])], 'hu')).toEqual([
      { repoId: '3', name: 'Alpha', ownerName: 'Ádám' },
      { repoId: '2', name: 'beta', ownerName: 'Ádám' },
      { repoId: '5', name: 'x', ownerName: 'carol@x.hu' },
      { repoId: '6', name: 'y', ownerName: 'Éva' },
      { repoId: '1', name: 'zeta', ownerName: 'Zoltán' },
    ]);
  });

  it('counts a library once per group however many paths it has through it', () => {
    const counts = groupLibraryCounts([
      row('a', [via(1), via(1, false, 'rw'), via(2)]),
      row('b', [{ kind: 'owned' }, via(2)]),
      row('c', [{ kind: 'directShare', permission: 'r' }]),
    ]);
    expect([...counts]).toEqual([
      [1, 1],
      [2, 2],
    ]);
  });

  it('filters by tone, then by a trimmed search on name and owner only', () => {
    const rows = accessViewRows(
      [
        row('a', [{ kind: 'owned' }], 'Plans', 'Ann'),
        { ...row('b', [via(1)], 'Budget', 'Bob'), strongest: { kind: 'unknown' } },
      ],
      [{ repoId: 'c', name: 'Archive', ownerName: 'Cy' }],
      'en',
    );
    expect(rows.map((each) => each.tone.tone)).toEqual(['readOnly', 'unknown', 'none']);
    expect(filterAccessRows(rows, null, '   ', 'en')).toHaveLength(3);
    expect(filterAccessRows(rows, null, ' BOB ', 'en').map((each) => each.repoId)).toEqual(['b']);
    expect(filterAccessRows(rows, 'none', 'a', 'en').map((each) => each.repoId)).toEqual(['c']);
    expect(filterAccessRows(rows, null, 'a', 'en').map((each) => each.repoId)).toEqual(['a', 'c']);
  });
});
