import { useMemo } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DataTable, type VirtualRowPlace } from '@/components/ui/data-table';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { uniqueKeys } from '@/lib/unique-keys';
import { permissionText } from './permission-text';
import { useShareMapStore } from './share-map-store';
import { ShareGroupMembers } from './ShareGroupMembers';
import {
  ownerLabel,
  shareMapLibraryIndex,
  shareMapRowKey,
  shareTargetLabel,
  type ShareMapColumn,
} from './share-map-model';
import type { GroupMembersEntry, ShareMap, ShareMapRow } from './types';

const COLUMNS: ReadonlyArray<{ key: ShareMapColumn; label: string }> = [
  { key: 'library', label: 'shareMap.colLibrary' },
  { key: 'owner', label: 'shareMap.colOwner' },
  { key: 'target', label: 'shareMap.colTarget' },
  { key: 'permission', label: 'shareMap.colPermission' },
];

// A row's height before it is measured.
const ROW_HEIGHT = 38;

export interface ShareMapTableProps {
  /** The rows to show, filtered and sorted. */
  rows: readonly ShareMapRow[];
  /** The whole map: the direct shares and failures of an opened group's library come from it. */
  map: ShareMap;
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>;
}

/** One line of the table: a share, or the members under an opened group share. */
interface Line {
  row: ShareMapRow;
  key: string;
  members: boolean;
}

export function ShareMapTable({ rows, map, membersByGroup }: ShareMapTableProps) {
  const { t } = useTranslation();
  const store = useShareMapStore();
  const { column, ascending, expanded, toggleSort, toggleExpanded } = store;
  // Another map, sort, filter or search replaces the rows as a whole: the box starts at its top then.
  const resetKey = JSON.stringify([store.loadedAt, column, ascending, store.target, store.permission, store.query]);
  // Keyed over the whole map, so a row keeps its key through filters and sorting.
  const rowKeys = useMemo(() => uniqueKeys(map.rows, shareMapRowKey), [map.rows]);
  const libraries = useMemo(() => shareMapLibraryIndex(map), [map]);
  const lines = useMemo(() => {
    const list: Line[] = [];
    for (const row of rows) {
      const key = rowKeys.get(row)!;
      list.push({ row, key, members: false });
      if (row.target.kind === 'group' && expanded.has(key)) list.push({ row, key: `${key}/members`, members: true });
    }
    return list;
  }, [rows, rowKeys, expanded]);
  // An opened group keeps the members it has read while it is scrolled away.
  const openedIndexes = useMemo(() => lines.flatMap((line, index) => (line.members ? [index] : [])), [lines]);

  const renderLine = (index: number, place: VirtualRowPlace) => {
    const { row, key, members } = lines[index]!;
    const { target } = row;
    if (members && target.kind === 'group') {
      const entry = membersByGroup.get(target.id);
      return (
        <ShareGroupMembers
          place={place}
          groupId={target.id}
          permission={row.permission}
          directShares={libraries.directShares(row.repoId)}
          columnCount={COLUMNS.length}
          directSharesUnknown={libraries.userSharesFailed(row.repoId)}
          prefetched={entry?.kind === 'resolved' ? { members: entry.members, truncated: entry.truncated } : undefined}
        />
      );
    }
    const open = expanded.has(key);
    return (
      <TableRow {...place}>
        <TableCell className="font-medium">{row.repoName}</TableCell>
        <TableCell>{ownerLabel(row)}</TableCell>
        <TableCell>
          {target.kind === 'group' ? (
            <button
              type="button"
              aria-expanded={open}
              aria-label={`${shareTargetLabel(row)}: ${t(open ? 'shares.collapseGroup' : 'shares.expandGroup')}`}
              onClick={() => toggleExpanded(key)}
              className="inline-flex items-center gap-1 hover:underline"
            >
              {open ? (
                <ChevronDown aria-hidden="true" className="size-4" />
              ) : (
                <ChevronRight aria-hidden="true" className="size-4" />
              )}
              {shareTargetLabel(row)}
            </button>
          ) : (
            shareTargetLabel(row)
          )}
        </TableCell>
        <TableCell>{permissionText(t, row.permission)}</TableCell>
      </TableRow>
    );
  };

  return (
    <DataTable
      minWidth="48rem"
      layout="fixed"
      columns={COLUMNS.map((each) => ({
        key: each.key,
        label: t(each.label),
        sort: { active: column === each.key, descending: !ascending, onSort: () => toggleSort(each.key) },
      }))}
      virtual={{
        label: t('shareMap.viewTable'),
        count: lines.length,
        estimateSize: () => ROW_HEIGHT,
        getKey: (index) => lines[index]!.key,
        renderRow: renderLine,
        keptIndexes: openedIndexes,
        resetKey,
      }}
    />
  );
}
