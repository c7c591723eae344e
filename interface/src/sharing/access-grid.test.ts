import { beforeAll, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { buildAccessGrid } from './access-grid';
import { failedEntry, groupRow, member, resolved, userRow } from './share-map-test-support';
import { gridCellText } from './share-report';
import type { GroupMembersEntry, ShareMapRow } from './types';

beforeAll(async () => {
  await i18n.changeLanguage('en');
});

const t = i18n.t.bind(i18n);

function cellOf(rows: ShareMapRow[], members: Record<number, GroupMembersEntry>, repo: string, email: string) {
  const grid = buildAccessGrid(rows, new Map(Object.entries(members).map(([id, e]) => [Number(id), e])), 'en');
  const library = grid.libraries.find((each) => each.repoName === repo)!;
  const cell = grid.cellAt(library.repoId, email);
  return { grid, cell, text: gridCellText(cell, library.uncertain, t) };
}

describe('buildAccessGrid and gridCellText', () => {
  const dora = 'dora@x.test';
  it.each([
    [
      'direct "r" and "rw" through a resolved group',
      [userRow('Docs', dora, 'r'), groupRow('Docs', 7, 'rw')],
      { 7: resolved(member(dora)) },
      { code: 'rw', tone: 'full', uncertain: false, alsoDirect: true, viaGroupOnly: false, unknownCodes: [] },
      'Read and write · Direct and via group',
    ],
    [
      'only through a group with "admin"',
      [groupRow('Docs', 7, 'admin')],
      { 7: resolved(member(dora)) },
      { code: 'admin', tone: 'full', uncertain: false, alsoDirect: false, viaGroupOnly: true },
      'Folder administrator · Via group',
    ],
    [
      'only a code of the server’s own',
      [userRow('Docs', dora, 'preview')],
      {},
      { code: null, tone: 'unknown', uncertain: true, unknownCodes: ['preview'] },
      'preview ? (unknown) (Unknown code: preview)',
    ],
    [
      '"r" directly and an unknown code through a group',
      [userRow('Docs', dora, 'r'), groupRow('Docs', 7, 'preview')],
      { 7: resolved(member(dora)) },
      { code: 'r', tone: 'unknown', uncertain: true, alsoDirect: true, unknownCodes: ['preview'] },
      'Read only · Direct and via group ? (unknown) (Unknown code: preview)',
    ],
    [
      '"rw" with an unknown code stays full but uncertain',
      [userRow('Docs', dora, 'rw'), userRow('Docs', dora, 'cloud-edit')],
      {},
      { code: 'rw', tone: 'full', uncertain: true, unknownCodes: ['cloud-edit'] },
      'Read and write ? (unknown) (Unknown code: cloud-edit)',
    ],
    [
      'a known code in a library an unresolved group also shares',
      [userRow('Docs', dora, 'r'), groupRow('Docs', 8, 'rw')],
      { 8: failedEntry },
      { code: 'r', tone: 'readOnly', uncertain: false },
      'Read only ? (unknown)',
    ],
  ])('%s', (_case, rows, members, expected, text) => {
    const result = cellOf(rows, members, 'Docs', dora);
    expect(result.cell).toMatchObject(expected);
    expect(result.text).toBe(text);
  });

  it("keeps a code of the server's own holding a line feed from taking another library's cell", () => {
    // Alpha reaches Dora directly with "rw" and through a group with "r"; Beta through one code whose
    // text reads like those two ways joined.
    const rows = [userRow('Alpha', dora, 'rw'), groupRow('Alpha', 7, 'r'), userRow('Beta', dora, 'rw\ngroup:r')];
    const members = { 7: resolved(member(dora)) };
    expect(cellOf(rows, members, 'Alpha', dora).text).toBe('Read and write · Direct and via group');
    const beta = cellOf(rows, members, 'Beta', dora);
    expect(beta.cell).toMatchObject({ code: null, alsoDirect: false, unknownCodes: ['rw\ngroup:r'] });
    expect(beta.text).toBe('rw\ngroup:r ? (unknown) (Unknown code: rw\ngroup:r)');
  });

  it('marks the empty cells of a library an unresolved group shares, and names the group once', () => {
    const rows = [
      userRow('Alpha', 'ann@x.test', 'rw'),
      groupRow('Beta', 8, 'rw', 'Sales'),
      groupRow('Gamma', 8, 'r', 'Sales renamed'),
      groupRow('Gamma', 9, 'r', ''),
    ];
    const { grid } = cellOf(rows, { 8: failedEntry }, 'Alpha', 'ann@x.test');
    expect(grid.libraries.map((library) => [library.repoName, library.uncertain])).toEqual([
      ['Alpha', false],
      ['Beta', true],
      ['Gamma', true],
    ]);
    // Group 9 has no entry at all: unresolved too, named by its id.
    expect(grid.unresolvedGroups).toEqual([
      { id: 8, name: 'Sales' },
      { id: 9, name: '9' },
    ]);
    expect(gridCellText(undefined, true, t)).toBe('? (unknown)');
    expect(gridCellText(undefined, false, t)).toBe('–');
  });

  it('labels people by their first non-empty name, keeps equal labels apart and sorts by the language', () => {
    const rows = [
      userRow('b-lib', 'zed@x.test', 'r'),
      userRow('A-lib', 'anna1@x.test', 'r', 'Anna'),
      groupRow('b-lib', 7, 'rw'),
    ];
    const members = {
      7: resolved(member('zed@x.test', 'Zed Zimmer'), member('anna2@x.test', 'Anna'), {
        email: 'cora@x.test',
        name: '',
        contactEmail: ' cora.contact@x.test ',
      }),
    };
    const { grid } = cellOf(rows, members, 'b-lib', 'zed@x.test');
    expect(grid.people).toEqual([
      { email: 'anna1@x.test', label: 'Anna' },
      { email: 'anna2@x.test', label: 'Anna' },
      { email: 'cora@x.test', label: 'cora.contact@x.test' },
      { email: 'zed@x.test', label: 'zed@x.test' },
    ]);
    expect(grid.libraries.map((library) => library.repoName)).toEqual(['A-lib', 'b-lib']);
  });
});
