import type { TFunction } from 'i18next';
import { errorMessage } from '@/ipc/errors';
import { collatorCompare } from '@/lib/collator';
import { formatDateTime } from '@/lib/format';
import { buildAccessGrid, type AccessGridCell } from './access-grid';
import { permissionText } from './permission-text';
import { ownerLabel, shareTargetLabel } from './share-map-model';
import type { GroupMembersEntry, ReportSheet, ShareMap, ShareMapFailure, ShareReport } from './types';

export interface ShareReportInput {
  map: ShareMap;
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>;
  loadedAt: string | null;
  /** Both empty when no server is connected. */
  server: { profileName: string; baseUrl: string };
  locale: string;
  t: TFunction;
}

const SEPARATOR = ' · ';

/** A grid cell as words: the permission, how it is reached, and what is not known about it. */
export function gridCellText(cell: AccessGridCell | undefined, libraryUncertain: boolean, t: TFunction): string {
  const uncertainMark = t('shareMap.reportUncertain');
  if (!cell) return libraryUncertain ? uncertainMark : '–';
  let text = cell.code === null ? cell.unknownCodes.join(', ') : permissionText(t, cell.code);
  if (cell.viaGroupOnly) text += SEPARATOR + t('shareMap.gridViaGroup');
  if (cell.alsoDirect) text += SEPARATOR + t('shareMap.gridBothPaths');
  if (cell.uncertain) {
    text += ` ${uncertainMark}`;
    if (cell.unknownCodes.length > 0)
      text += ` (${t('shareMap.gridUnknownCodes', { codes: cell.unknownCodes.join(', ') })})`;
  } else if (cell.code !== null && libraryUncertain) {
    // A group of unknown membership could grant more.
    text += ` ${uncertainMark}`;
  }
  return text;
}

export function failureHalfText(failure: ShareMapFailure, t: TFunction): string {
  return t(failure.shareType === 'user' ? 'shareMap.failureUser' : 'shareMap.failureGroup');
}

export function buildSharesSheet({ map, locale, t }: ShareReportInput): ReportSheet {
  const compare = collatorCompare(locale);
  const rows = [...map.rows].sort(
    (a, b) => compare(a.repoName, b.repoName) || compare(shareTargetLabel(a), shareTargetLabel(b)),
  );
  return {
    name: t('shareMap.reportSheetShares'),
    headers: [
      t('shareMap.reportColLibrary'),
      t('shareMap.reportColOwner'),
      t('shareMap.reportColTargetKind'),
      t('shareMap.reportColTarget'),
      t('shareMap.reportColPermission'),
    ],
    rows: rows.map((row) => [
      row.repoName,
      ownerLabel(row),
      t(row.target.kind === 'user' ? 'shareMap.filterTargetUser' : 'shareMap.filterTargetGroup'),
      shareTargetLabel(row),
      permissionText(t, row.permission),
    ]),
  };
}

export function buildGridSheet({ map, membersByGroup, locale, t }: ShareReportInput): ReportSheet {
  const grid = buildAccessGrid(map.rows, membersByGroup, locale);
  return {
    name: t('shareMap.reportSheetGrid'),
    headers: [t('shareMap.reportColLibrary'), ...grid.people.map((person) => person.label)],
    rows: grid.libraries.map((library) => [
      library.repoName,
      ...grid.people.map((person) => gridCellText(grid.cellAt(library.repoId, person.email), library.uncertain, t)),
    ]),
  };
}

export function buildCoverageSheet({
  map,
  membersByGroup,
  loadedAt,
  server,
  locale,
  t,
}: ShareReportInput): ReportSheet {
  const rows: string[][] = [];
  const createdAt = loadedAt === null ? null : formatDateTime(loadedAt, locale);
  if (createdAt !== null) rows.push([t('shareMap.reportCreatedAt'), createdAt]);
  if (server.profileName !== '' || server.baseUrl !== '')
    rows.push([t('shareMap.reportServer'), `${server.profileName} (${server.baseUrl})`]);
  rows.push([t('shareMap.reportLibrariesScanned'), String(map.librariesScanned)]);
  rows.push([t('shareMap.reportShareRows'), String(map.rows.length)]);
  rows.push([t('shareMap.reportTruncated'), t(map.truncated ? 'shareMap.reportYes' : 'shareMap.reportNo')]);
  rows.push([t('shareMap.reportFailures'), '']);
  for (const failure of map.failures)
    rows.push([failure.repoName, `${failureHalfText(failure, t)} (${errorMessage(failure.error)})`]);
  rows.push([t('shareMap.reportUnresolvedGroups'), '']);
  for (const group of buildAccessGrid(map.rows, membersByGroup, locale).unresolvedGroups) rows.push([group.name, '']);
  rows.push([t('shareMap.scopeHint'), '']);
  return { name: t('shareMap.reportSheetCoverage'), headers: [], rows };
}

export function buildShareReport(input: ShareReportInput): ShareReport {
  return { sheets: [buildSharesSheet(input), buildGridSheet(input), buildCoverageSheet(input)] };
}
