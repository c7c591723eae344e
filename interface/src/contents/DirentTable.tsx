import { Download, File, Folder, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import type { ContentsEntry } from './types';

export interface DirentTableProps {
  entries: ContentsEntry[];
  /** Folder names are blocked. */
  disabled: boolean;
  /** Row buttons are blocked. */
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
  return (
    <table className="w-full table-fixed text-sm">
      <thead className="text-left text-xs text-muted-foreground">
        <tr className="border-b border-border">
          <th className="py-2 font-medium">{t('contents.columnName')}</th>
          <th className="w-28 py-2 text-right font-medium">{t('contents.columnSize')}</th>
          <th className="w-24 py-2">
            <span className="sr-only">{t('contents.columnActions')}</span>
          </th>
        </tr>
      </thead>
      <tbody className="divide-y divide-border">
        {entries.map((entry) => (
          <tr key={entry.name}>
            <td className="py-1.5">
              {entry.isFile ? (
                <span className="flex min-w-0 items-center gap-2">
                  <File className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
                  <span className="truncate">{entry.name}</span>
                </span>
              ) : (
                <button
                  type="button"
                  className="flex min-w-0 items-center gap-2 font-medium hover:underline disabled:opacity-50"
                  disabled={disabled}
                  onClick={() => onOpenFolder(entry)}
                >
                  <Folder className="size-4 shrink-0 text-primary" aria-hidden="true" />
                  <span className="truncate">{entry.name}</span>
                </button>
              )}
            </td>
            <td className="py-1.5 text-right font-mono text-xs tabular-nums">{entry.sizeText ?? ''}</td>
            <td className="py-1.5">
              <span className="flex justify-end gap-1">
                {entry.isFile && (
                  <IconButton
                    label={t('contents.download')}
                    disabled={actionsDisabled}
                    onClick={() => onDownload(entry)}
                  >
                    <Download className="size-4" aria-hidden="true" />
                  </IconButton>
                )}
                <IconButton
                  label={t('contents.delete')}
                  destructive
                  disabled={actionsDisabled}
                  onClick={() => onDelete(entry)}
                >
                  <Trash2 className="size-4" aria-hidden="true" />
                </IconButton>
              </span>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
