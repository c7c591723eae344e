import { describe, expect, it } from 'vitest';
import { failure, groupRow, shareMap, userRow } from './share-map-test-support';
import { filterShareMapRows, shareMapLibraryIndex, sortShareMapRows, type ShareMapFilters } from './share-map-model';
import type { ShareMapRow } from './types';

const rows: ShareMapRow[] = [
  userRow('Budget', 'ann@x.test', 'rw', 'Ann Smith'),
  { ...userRow('archive', 'bob@x.test', 'r'), ownerName: '', ownerContactEmail: 'Keeper@X.test' },
  groupRow('Budget', 9, 'admin', 'Finance'),
  userRow('Zoo', 'cy@x.test', 'cloud-edit'),
];
const names = (list: readonly ShareMapRow[]) => list.map((row) => `${row.repoName}/${row.permission}`);
const all: ShareMapFilters = { target: 'all', permission: 'all', query: '' };

describe('filterShareMapRows', () => {
  it.each([
    ['nothing', all, ['Budget/rw', 'archive/r', 'Budget/admin', 'Zoo/cloud-edit']],
    ['groups only', { ...all, target: 'group' }, ['Budget/admin']],
    ['one known code', { ...all, permission: 'r' }, ['archive/r']],
    ['codes of the server’s own', { ...all, permission: 'other' }, ['Zoo/cloud-edit']],
    ['the owner label as shown, trimmed and case-blind', { ...all, query: '  keeper@x ' }, ['archive/r']],
    ['the target label', { ...all, query: 'FINANCE' }, ['Budget/admin']],
    ['a target email hidden behind its name', { ...all, query: 'ann@x' }, []],
    ['all three at once', { target: 'user', permission: 'rw', query: 'budget' }, ['Budget/rw']],
  ] as const)('by %s', (_case, filters, expected) => {
    expect(names(filterShareMapRows(rows, filters))).toEqual(expected);
  });
});

describe('sortShareMapRows', () => {
  it('sorts a copy by the column in the language, equal values keeping their order both ways', () => {
    const copy = [...rows];
    expect(names(sortShareMapRows(rows, 'library', true, 'en'))).toEqual([
      'archive/r',
      'Budget/rw',
      'Budget/admin',
      'Zoo/cloud-edit',
    ]);
    expect(names(sortShareMapRows(rows, 'library', false, 'en'))).toEqual([
      'Zoo/cloud-edit',
      'Budget/rw',
      'Budget/admin',
      'archive/r',
    ]);
    expect(rows).toEqual(copy);
  });

  it('sorts permissions by their code, not their label', () => {
    expect(names(sortShareMapRows(rows, 'permission', true, 'en')).map((name) => name.split('/')[1])).toEqual([
      'admin',
      'cloud-edit',
      'r',
      'rw',
    ]);
  });

  it('sorts owners and targets by their labels', () => {
    expect(sortShareMapRows(rows, 'owner', true, 'en')[0]!.ownerContactEmail).toBe('Keeper@X.test');
    expect(names(sortShareMapRows(rows, 'target', true, 'en'))).toEqual([
      'Budget/rw',
      'archive/r',
      'Zoo/cloud-edit',
      'Budget/admin',
    ]);
  });
});

describe('shareMapLibraryIndex', () => {
  it("finds a library's shares with people and whether their listing failed", () => {
    const index = shareMapLibraryIndex(
      shareMap(rows, { failures: [failure('Zoo', 'user'), failure('Budget', 'group')] }),
    );
    expect(index.directShares('id-Budget')).toEqual([{ target: rows[0]!.target, permission: 'rw' }]);
    expect(index.directShares('id-none')).toEqual([]);
    expect([index.userSharesFailed('id-Zoo'), index.userSharesFailed('id-Budget')]).toEqual([true, false]);
  });
});
