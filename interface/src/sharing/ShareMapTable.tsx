import { memo, useCallback, useMemo } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { CutText } from '@/components/ui/cut-text';
import { DataTable, type VirtualRowPlace } from '@/components/ui/data-table';
import { ROW_HEIGHT, TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { permissionTextParts } from './permission-text';
import { useShareMapStore } from './share-map-store';
import { ShareGroupMembers } from './ShareGroupMembers';
import {
  ownerLabel,
  shareMapLibraryIndex,
  shareMapRowKeys,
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

// A share's row is one line high (its texts are cut to the column, each whole in its tooltip) and is
// drawn this tall, so it is never measured; only the members under an opened group are.
const rowHeight = () => ROW_HEIGHT.compact;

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
  /** The share's own key, or that key's members line: a reload that moves the share moves its line too. */
  key: string;
  members: boolean;
}

/**
 * The table's lines, each opened group's row followed by its members. Only the indexes of the
 * members lines are listed (few, and none at all until a group is opened): a line is worked out
 * when it is asked for, so a sort or a filter of thousands of rows makes no line of its own.
 */
function linesOf(rows: readonly ShareMapRow[], keys: ReadonlyMap<ShareMapRow, string>, opened: ReadonlySet<string>) {
  const membersIndexes: number[] = [];
  if (opened.size > 0)
    rows.forEach((row, position) => {
      if (row.target.kind === 'group' && opened.has(keys.get(row)!))
        membersIndexes.push(position + membersIndexes.length + 1);
    });
  const at = (index: number): Line => {
    let before = 0;
    for (let high = membersIndexes.length; before < high;) {
      const middle = (before + high) >> 1;
      if (membersIndexes[middle]! < index) before = middle + 1;
      else high = middle;
    }
    const members = membersIndexes[before] === index;
    const row = rows[index - before - (members ? 1 : 0)]!;
    const key = keys.get(row)!;
    return { row, key: members ? `${key}/members` : key, members };
  };
  // The virtualizer asks every line's key whenever the lines change: with no group opened a line is its row.
  const keyAt =
    membersIndexes.length === 0 ? (index: number) => keys.get(rows[index]!)! : (index: number) => at(index).key;
  return { count: rows.length + membersIndexes.length, membersIndexes, at, keyAt };
}

// Drawn again only when its rows, map or members change, not with the view's load progress.
export const ShareMapTable = memo(function ShareMapTable({ rows, map, membersByGroup }: ShareMapTableProps) {
  const { t } = useTranslation();
  const { column, ascending, expanded, toggleSort, toggleExpanded, loadedAt, target, permission, query } =
    useShareMapStore(
      useShallow(
        ({ column, ascending, expanded, toggleSort, toggleExpanded, loadedAt, target, permission, query }) => ({
          column,
          ascending,
          expanded,
          toggleSort,
          toggleExpanded,
          loadedAt,
          target,
          permission,
          query,
        }),
      ),
    );
  // Another map, sort, filter or search replaces the rows as a whole: the box starts at its top then.
  const resetKey = JSON.stringify([loadedAt, column, ascending, target, permission, query]);
  // A line is known by its share's own key (the one that names an opened group in the store), so a
  // line's state, a group's read members above all, stays with its share whatever the map's order.
  const keys = useMemo(() => shareMapRowKeys(map.rows), [map.rows]);
  const libraries = useMemo(() => shareMapLibraryIndex(map), [map]);
  const lines = useMemo(() => linesOf(rows, keys, expanded), [rows, keys, expanded]);
  const getKey = lines.keyAt;
  const measured = useCallback((index: number) => lines.at(index).members, [lines]);

  const renderLine = (index: number, place: VirtualRowPlace) => {
    const { row, members } = lines.at(index);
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
    const open = expanded.size > 0 && expanded.has(keys.get(row)!);
    return (
      <TableRow {...place}>
        <TableCell className="whitespace-nowrap font-medium">
          <CutText text={row.repoName} />
        </TableCell>
        <TableCell className="whitespace-nowrap">
          <CutText text={ownerLabel(row)} />
        </TableCell>
        <TableCell className="whitespace-nowrap">
          {target.kind === 'group' ? (
            <button
              type="button"
              aria-expanded={open}
              aria-label={`${shareTargetLabel(row)}: ${t(open ? 'shares.collapseGroup' : 'shares.expandGroup')}`}
              onClick={() => toggleExpanded(keys.get(row)!)}
              className="flex w-fit max-w-full items-center gap-1 hover:underline"
            >
              {open ? (
                <ChevronDown aria-hidden="true" className="size-4 shrink-0" />
              ) : (
                <ChevronRight aria-hidden="true" className="size-4 shrink-0" />
              )}
              <CutText text={shareTargetLabel(row)} />
            </button>
          ) : (
            <CutText text={shareTargetLabel(row)} />
          )}
        </TableCell>
        <TableCell className="whitespace-nowrap">
          <CutText {...permissionTextParts(t, row.permission)} />
        </TableCell>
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
        count: lines.count,
        estimateSize: rowHeight,
        getKey,
        renderRow: renderLine,
        // An opened group keeps the members it has read while it is scrolled away.
        keptIndexes: lines.membersIndexes,
        measured,
        resetKey,
      }}
    />
  );
});
