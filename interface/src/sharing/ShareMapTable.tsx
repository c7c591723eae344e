import { Fragment, useMemo } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { uniqueKeys } from '@/lib/unique-keys';
import { permissionText } from './permissionText';
import { useShareMapStore } from './share-map-store';
import { ShareGroupMembers } from './ShareGroupMembers';
import { ownerLabel, shareMapRowKey, shareTargetLabel, type ShareMapColumn } from './shareMapModel';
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
    <div className="overflow-x-auto">
      <table className="w-full min-w-[48rem] text-left text-sm">
        <thead className="border-b border-border text-muted-foreground">
          <tr>
            {COLUMNS.map((each) => (
              <th key={each.key} scope="col" className="px-4 py-2 text-xs font-semibold uppercase tracking-wide">
                <button
                  type="button"
                  aria-pressed={column === each.key}
                  onClick={() => toggleSort(each.key)}
                  className="uppercase hover:text-foreground aria-pressed:text-foreground"
                >
                  {t(each.label)}
                  {column === each.key && (ascending ? ' ↑' : ' ↓')}
                </button>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => {
            const key = rowKeys.get(row)!;
            const open = expanded.has(key);
            const { target } = row;
            const entry = target.kind === 'group' ? membersByGroup.get(target.id) : undefined;
            return (
              <Fragment key={key}>
                <tr className="border-b border-border last:border-0">
                  <td className="px-4 py-2 font-medium">{row.repoName}</td>
                  <td className="px-4 py-2">{ownerLabel(row)}</td>
                  <td className="px-4 py-2">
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
                  </td>
                  <td className="px-4 py-2">{permissionText(t, row.permission)}</td>
                </tr>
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
        </tbody>
      </table>
    </div>
  );
}
