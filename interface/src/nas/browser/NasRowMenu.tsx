import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import type { NasEntryDto } from '../types';

export interface NasRowMenuProps {
  x: number;
  y: number;
  /** The entry the menu was opened on; null once it is no longer listed. */
  entry: NasEntryDto | null;
  /** More than one entry is selected. */
  multiple: boolean;
  onOpen: () => void;
  onDownload: () => void;
  onRename: () => void;
  onDelete: () => void;
  onClose: () => void;
}

/** The menu of a right-clicked row, at the pointer. */
export function NasRowMenu({
  x,
  y,
  entry,
  multiple,
  onOpen,
  onDownload,
  onRename,
  onDelete,
  onClose,
}: NasRowMenuProps) {
  const { t } = useTranslation();
  if (entry === null) return null;

  const items = [
    { key: 'open', label: t('nas.open'), shown: !multiple && entry.isDir, run: onOpen, destructive: false },
    {
      key: 'download',
      label: t('nas.download'),
      shown: !multiple && !entry.isDir,
      run: onDownload,
      destructive: false,
    },
    { key: 'rename', label: t('nas.rename'), shown: !multiple, run: onRename, destructive: false },
    { key: 'delete', label: t('nas.deleteSelected'), shown: true, run: onDelete, destructive: true },
  ];

  return (
    <div
      role="menu"
      style={{ left: x, top: y }}
      className="fixed z-50 min-w-40 rounded-md border border-border bg-card py-1 text-sm shadow-md"
      // A click in the menu is not a click elsewhere in the browser.
      onClick={(event) => event.stopPropagation()}
    >
      {items
        .filter((item) => item.shown)
        .map((item) => (
          <button
            key={item.key}
            type="button"
            role="menuitem"
            className={cn('block w-full px-3 py-1.5 text-left hover:bg-muted', item.destructive && 'text-destructive')}
            onClick={() => {
              item.run();
              onClose();
            }}
          >
            {item.label}
          </button>
        ))}
    </div>
  );
}
