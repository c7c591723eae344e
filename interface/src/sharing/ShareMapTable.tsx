import { Fragment, useMemo } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { uniqueKeys } from '@/lib/unique-keys';
import { permissionText } from './permission-text';
import { useShareMapStore } from './share-map-store';
import { ShareGroupMembers } from './ShareGroupMembers';
import { ownerLabel, shareMapRowKey, shareTargetLabel, type ShareMapColumn } from './share-map-model';
import type { GroupMembersEntry, ShareEntry, ShareMap, ShareMapRow } from './types';

const COLUMNS: ReadonlyArray<{ key: ShareMapColumn; label: string }> = [
  { key: 'library', label: 'shareMap.colLibrary' },
  { key: 'owner', label: 'shareMap.colOwner' },
  { key: 'target', label: 'shareMap.colTarget' },
  { key: 'permission', label: 'shareMap.colPermission' },
];

export interface ShareMapTableProps {
  /** The rows to show, filtered and sorted. */
  rows: readonly ShareMapRow[];
  /** The whole map: the direct shares and failures of an opened group's library come from it. */
  map: ShareMap;
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>;
}

function directSharesOf(map: ShareMap, repoId: string): ShareEntry[] {
  return map.rows
    .filter((row) => row.repoId === repoId && row.target.kind === 'user')
    .map((row) => ({ target: row.target, permission: row.permission }));
}

export function ShareMapTable({ rows, map, membersByGroup }: ShareMapTableProps) {
  const { t } = useTranslation();
  const { column, ascending, expanded, toggleSort, toggleExpanded } = useShareMapStore();
  // Keyed over the whole map, so a row keeps its key through filters and sorting.
  const rowKeys = useMemo(() => uniqueKeys(map.rows, shareMapRowKey), [map.rows]);
  return (
    <DataTable
      minWidth="48rem"
      columns={COLUMNS.map((each) => ({
        key: each.key,
        label: t(each.label),
        sort: { active: column === each.key, descending: !ascending, onSort: () => toggleSort(each.key) },
      }))}
    >
      {rows.map((row) => {
        const key = rowKeys.get(row)!;
        const open = expanded.has(key);
        const { target } = row;
        const entry = target.kind === 'group' ? membersByGroup.get(target.id) : undefined;
        return (
          <Fragment key={key}>
            <TableRow>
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
            {open && target.kind === 'group' && (
              <ShareGroupMembers
                groupId={target.id}
                permission={row.permission}
                directShares={directSharesOf(map, row.repoId)}
                columnCount={COLUMNS.length}
                directSharesUnknown={map.failures.some(
                  (failure) => failure.repoId === row.repoId && failure.shareType === 'user',
                )}
                prefetched={
                  entry?.kind === 'resolved' ? { members: entry.members, truncated: entry.truncated } : undefined
                }
              />
            )}
          </Fragment>
        );
      })}
    </DataTable>
  );
}
