import { Download, FolderPlus, Pencil, RefreshCw, Trash2, Upload } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import type { NasEntryDto } from '../types';

export interface NasToolbarProps {
  selected: NasEntryDto[];
  disabled: boolean;
  onNewFolder: () => void;
  onUpload: () => void;
  onDownload: () => void;
  onRename: () => void;
  onDelete: () => void;
  onRefresh: () => void;
}

export function NasToolbar({
  selected,
  disabled,
  onNewFolder,
  onUpload,
  onDownload,
  onRename,
  onDelete,
  onRefresh,
}: NasToolbarProps) {
  const { t } = useTranslation();
  const single = selected.length === 1 ? selected[0]! : null;
  const buttons = [
    { key: 'newFolder', icon: FolderPlus, onClick: onNewFolder, enabled: true },
    { key: 'upload', icon: Upload, onClick: onUpload, enabled: true },
    { key: 'download', icon: Download, onClick: onDownload, enabled: single !== null && !single.isDir },
    { key: 'rename', icon: Pencil, onClick: onRename, enabled: single !== null },
    { key: 'deleteSelected', icon: Trash2, onClick: onDelete, enabled: selected.length > 0 },
    { key: 'refresh', icon: RefreshCw, onClick: onRefresh, enabled: true },
  ];

  return (
    <div className="flex flex-wrap items-center gap-2">
      {buttons.map(({ key, icon: Icon, onClick, enabled }) => (
        <Button key={key} type="button" variant="outline" size="sm" disabled={disabled || !enabled} onClick={onClick}>
          <Icon aria-hidden="true" className="size-4" />
          {t(`nas.${key}`)}
        </Button>
      ))}
      {selected.length > 0 && (
        <span className="text-sm text-muted-foreground">{t('nas.selectedCount', { count: selected.length })}</span>
      )}
    </div>
  );
}
