import { beforeAll, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { failedEntry, failure, groupRow, member, resolved, shareMap, userRow } from './share-map-test-support';
import { buildShareReport, type ShareReportInput } from './share-report';
import type { GroupMembersEntry, ReportSheet, ShareMap } from './types';

beforeAll(async () => {
  await i18n.changeLanguage('en');
});

function input(map: ShareMap, change: Partial<ShareReportInput> = {}): ShareReportInput {
  return {
    map,
    membersByGroup: new Map<number, GroupMembersEntry>(),
    loadedAt: '2025-03-14T23:30:00.000Z',
    server: { profileName: 'Office', baseUrl: 'https://files.x.test/' },
    locale: 'en',
    t: i18n.t.bind(i18n),
    ...change,
  };
}

describe('buildShareReport', () => {
  it('writes the three sheets: shares in collator order, the grid, and the coverage with failures and unresolved groups', () => {
    // Byte order as the map sends it: "B" before "a", group 12 before group 3 before users.
    const map = shareMap(
      [
        groupRow('B', 12, 'rw', 'Twelve'),
        groupRow('B', 3, 'r', 'Three'),
        userRow('B', 'ann@x.test', 'admin', 'Ann'),
        userRow('a', 'bob@x.test', 'weird'),
      ],
      { truncated: true, failures: [failure('C', 'user'), failure('C', 'group', 'shareManagementNotPermitted')] },
    );
    const membersByGroup = new Map<number, GroupMembersEntry>([
      [12, resolved(member('bob@x.test', 'Bob'))],
      [3, failedEntry],
    ]);
    const [shares, grid, coverage] = buildShareReport(input(map, { membersByGroup })).sheets as [
      ReportSheet,
      ReportSheet,
      ReportSheet,
    ];

    expect(shares).toEqual({
      name: 'Shares',
      headers: ['Library', 'Owner', 'Target type', 'Target', 'Permission'],
      rows: [
        ['a', 'Olga Owner', 'Person', 'bob@x.test', "The server's own permission: weird"],
        ['B', 'Olga Owner', 'Person', 'Ann', 'Folder administrator'],
        ['B', 'Olga Owner', 'Group', 'Three', 'Read only'],
        ['B', 'Olga Owner', 'Group', 'Twelve', 'Read and write'],
      ],
    });

    expect(grid).toEqual({
      name: 'Grid',
      headers: ['Library', 'Ann', 'Bob'],
      rows: [
        ['a', '–', 'weird ? (unknown) (Unknown code: weird)'],
        ['B', 'Folder administrator ? (unknown)', 'Read and write · Via group ? (unknown)'],
      ],
    });

    expect(coverage.name).toBe('Coverage');
    expect(coverage.headers).toEqual([]);
    expect(coverage.rows.slice(1)).toEqual([
      ['Server', 'Office (https://files.x.test/)'],
      ['Libraries scanned', '2'],
      ['Share rows', '4'],
      ['List truncated', 'Yes'],
      ['Unmeasured library halves', ''],
      ['C', `personal shares (${errorText('network')})`],
      ['C', `group shares (${errorText('shareManagementNotPermitted')})`],
      ['Unresolved groups', ''],
      ['Three', ''],
      ['Library-level shares only. Subfolder shares and public links are not listed here.', ''],
    ]);
    expect(coverage.rows[0]![0]).toBe('Created');
  });

  it('keeps the fixed coverage rows of an empty map and leaves out what is not known', () => {
    const [shares, grid, coverage] = buildShareReport(
      input(shareMap([], { librariesScanned: 0 }), { loadedAt: null, server: { profileName: '', baseUrl: '' } }),
    ).sheets;
    expect(shares!.rows).toEqual([]);
    expect(grid!.headers).toEqual(['Library']);
    expect(grid!.rows).toEqual([]);
    expect(coverage!.rows.map((row) => row[0])).toEqual([
      'Libraries scanned',
      'Share rows',
      'List truncated',
      'Unmeasured library halves',
      'Unresolved groups',
      'Library-level shares only. Subfolder shares and public links are not listed here.',
    ]);
  });

  it('is written in the interface language', async () => {
    await i18n.changeLanguage('hu');
    try {
      const sheets = buildShareReport(input(shareMap([userRow('a', 'x@x.test', 'r')]), { locale: 'hu' })).sheets;
      expect(sheets.map((sheet) => sheet.name)).toEqual(['Megosztások', 'Rács', 'Lefedettség']);
      expect(sheets[0]!.rows[0]![4]).toBe('Csak olvasás');
    } finally {
      await i18n.changeLanguage('en');
    }
  });
});

function errorText(code: string) {
  return i18n.t(`errors.${code}`, { detail: 'timed out' });
}
