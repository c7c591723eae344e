import { useTranslation } from 'react-i18next';
import { DataTable, type VirtualRowPlace } from '@/components/ui/data-table';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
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

/** One line of the table: a party, or the members under an opened group's row. */
interface Line {
  row: ShareMatrixRow;
  key: string;
  members: boolean;
}

const isGroupRow = (row: ShareMatrixRow) => row.kind === 'group' && row.target?.kind === 'group';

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
  const lines: Line[] = [];
  for (const row of rows) {
    const key = rowKeys.get(row)!;
    lines.push({ row, key, members: false });
    if (isGroupRow(row) && row.permission !== null && expanded.has(key))
      lines.push({ row, key: `${key}/members`, members: true });
  }
  // An opened group keeps the members it has read while it is scrolled away.
  const openedIndexes = lines.flatMap((line, index) => (line.members ? [index] : []));

  const renderLine = (index: number, place: VirtualRowPlace) => {
    const { row, key, members } = lines[index]!;
    if (members && row.target?.kind === 'group' && row.permission !== null)
      return (
        <ShareGroupMembers
          place={place}
          groupId={row.target.id}
          permission={row.permission}
          directShares={directShares}
          columnCount={COLUMN_COUNT}
        />
      );
    const isGroup = isGroupRow(row);
    return (
      <ShareRow
        place={place}
        row={row}
        busy={busy}
        onSetLevel={onSetLevel}
        onRevoke={onRevoke}
        expanded={isGroup ? expanded.has(key) : undefined}
        onToggleExpand={isGroup ? () => onToggle(key) : undefined}
      />
    );
  };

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
      virtual={{
        label: t('shares.matrixRows'),
        count: lines.length,
        estimateSize: () => ROW_HEIGHT.regular,
        getKey: (index) => lines[index]!.key,
        renderRow: renderLine,
        keptIndexes: openedIndexes,
      }}
    />
  );
}
