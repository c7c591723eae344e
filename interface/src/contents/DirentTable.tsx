import { Download, File, Folder, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { IconButton } from '@/components/ui/icon-button';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { focusKeyOf } from '@/lib/focus-return';
import type { ContentsEntry } from './types';

export interface DirentTableProps {
  entries: ContentsEntry[];
  /** Folder names are blocked. */
  disabled: boolean;
  /** Row buttons are blocked; they keep the focus, as the one pressed holds it while its work runs. */
  actionsDisabled: boolean;
  onOpenFolder: (entry: ContentsEntry) => void;
  onDownload: (entry: ContentsEntry) => void;
  onDelete: (entry: ContentsEntry) => void;
}

export function DirentTable({
  entries,
  disabled,
  actionsDisabled,
  onOpenFolder,
  onDownload,
  onDelete,
}: DirentTableProps) {
  const { t } = useTranslation();
  const nameId = useRowNameIds();
  return (
    <DataTable
      layout="fixed"
      columns={[
        { key: 'name', label: t('contents.columnName') },
        { key: 'size', label: t('contents.columnSize'), align: 'end', width: '7rem' },
        { key: 'actions', label: t('contents.columnActions'), srOnly: true, width: '6rem' },
      ]}
    >
      {entries.map((entry, index) => (
        <TableRow key={entry.name} {...focusKeyOf('entry', entry.name)}>
          <TableCell>
            {entry.isFile ? (
              <span className="flex min-w-0 items-center gap-2">
                <File className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
                <span id={nameId(index)} className="truncate">
                  {entry.name}
                </span>
              </span>
            ) : (
              <button
                type="button"
                className="flex min-w-0 items-center gap-2 font-medium hover:underline disabled:opacity-50"
                disabled={disabled}
                onClick={() => onOpenFolder(entry)}
              >
                <Folder className="size-4 shrink-0 text-primary" aria-hidden="true" />
                <span id={nameId(index)} className="truncate">
                  {entry.name}
                </span>
              </button>
            )}
          </TableCell>
          <TableCell align="end" className="font-mono text-xs tabular-nums">
            {entry.sizeText ?? ''}
          </TableCell>
          <TableCell>
            <span className="flex justify-end gap-1">
              {entry.isFile && (
                <IconButton
                  label={t('contents.download')}
                  describedBy={nameId(index)}
                  disabled={actionsDisabled}
                  keepsFocus
                  onClick={() => onDownload(entry)}
                  icon={Download}
                />
              )}
              <IconButton
                label={t('contents.delete')}
                describedBy={nameId(index)}
                destructive
                disabled={actionsDisabled}
                keepsFocus
                onClick={() => onDelete(entry)}
                icon={Trash2}
              />
            </span>
          </TableCell>
        </TableRow>
      ))}
    </DataTable>
  );
}
