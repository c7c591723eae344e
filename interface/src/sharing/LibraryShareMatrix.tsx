import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { uniqueKeys } from '@/lib/unique-keys';
import { permissionText } from './permission-text';
import { ShareGroupMembers } from './ShareGroupMembers';
import { ShareRow } from './ShareRow';
import { countPermissionColumns, PERMISSION_COLUMNS, type ShareMatrixRow } from './share-matrix';
import type { ShareEntry } from './types';

const COLUMN_COUNT = 5;

export interface LibraryShareMatrixProps {
  rows: ShareMatrixRow[];
  /** The direct user shares, which a group's members are checked against. */
  directShares: ShareEntry[];
  busy: boolean;
  expanded: ReadonlySet<string>;
  onToggle: (key: string) => void;
  onSetLevel: (row: ShareMatrixRow, code: string) => void;
  onRevoke: (row: ShareMatrixRow) => void;
}

/** Parties by permission level, each level's header counting its parties; a group's row unfolds into its members. */
export function LibraryShareMatrix({
  rows,
  directShares,
  busy,
  expanded,
  onToggle,
  onSetLevel,
  onRevoke,
}: LibraryShareMatrixProps) {
  const { t } = useTranslation();
  const counts = countPermissionColumns(rows);
  // A target the server lists twice still gets rows that open and close apart.
  const rowKeys = uniqueKeys(rows, (row) => row.key);
  return (
    <DataTable
      columns={[
        { key: 'subject', label: t('shares.colSubject') },
        ...PERMISSION_COLUMNS.map((code) => ({
          key: code,
          label: `${permissionText(t, code)} (${counts[code]})`,
          align: 'center' as const,
        })),
        { key: 'noAccess', label: t('shares.colNoAccess'), align: 'end' },
      ]}
    >
      {rows.map((row) => {
        const key = rowKeys.get(row)!;
        const isGroup = row.kind === 'group' && row.target?.kind === 'group';
        const open = isGroup && expanded.has(key);
        return (
          <ShareRow
            key={key}
            row={row}
            busy={busy}
            onSetLevel={onSetLevel}
            onRevoke={onRevoke}
            expanded={isGroup ? open : undefined}
            onToggleExpand={isGroup ? () => onToggle(key) : undefined}
            expansion={
              open && row.target?.kind === 'group' && row.permission !== null ? (
                <ShareGroupMembers
                  groupId={row.target.id}
                  permission={row.permission}
                  directShares={directShares}
                  columnCount={COLUMN_COUNT}
                />
              ) : undefined
            }
          />
        );
      })}
    </DataTable>
  );
}
