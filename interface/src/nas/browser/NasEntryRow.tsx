import type { MouseEvent } from 'react';
import { File, Folder } from 'lucide-react';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { formatBytes, formatDateTime } from '@/lib/format';
import type { NasEntryDto } from '../types';
import { nasDropTarget } from './drop-target';

export interface NasRenameDraft {
  path: string;
  value: string;
}

export interface NasEntryRowProps {
  entry: NasEntryDto;
  selected: boolean;
  /** The typed name while this row is being renamed. */
  renaming: string | null;
  onClick: (event: MouseEvent) => void;
  onOpen: () => void;
  onContextMenu: (event: MouseEvent) => void;
  onDragStart: () => string;
  onDropText: (text: string) => void;
  onRenameChange: (value: string) => void;
  onRenameDone: (confirmed: boolean) => void;
}

/** One entry of the listing: selectable, draggable, and a drop target when it is a folder. */
export function NasEntryRow({
  entry,
  selected,
  renaming,
  onClick,
  onOpen,
  onContextMenu,
  onDragStart,
  onDropText,
  onRenameChange,
  onRenameDone,
}: NasEntryRowProps) {
  const language = useLanguage();
  const Icon = entry.isDir ? Folder : File;
  const modified = entry.modified === null ? null : formatDateTime(entry.modified, language);

  return (
    <TableRow
      aria-selected={selected}
      draggable
      hover={!selected}
      className={cn('cursor-default select-none', selected && 'bg-primary/10')}
      onClick={onClick}
      onDoubleClick={onOpen}
      onContextMenu={onContextMenu}
      onDragStart={(event) => {
        event.dataTransfer.setData('text/plain', onDragStart());
        event.dataTransfer.effectAllowed = 'move';
      }}
      {...(entry.isDir ? nasDropTarget(onDropText) : {})}
    >
      <TableCell className="max-w-0">
        <div className="flex items-center gap-2">
          <Icon aria-hidden="true" className={cn('size-4 shrink-0', entry.isDir && 'text-primary')} />
          {renaming === null ? (
            <span className={cn('truncate', entry.isDir && 'font-medium')}>{entry.name}</span>
          ) : (
            <input
              autoFocus
              aria-label={entry.name}
              className="w-full rounded border border-input bg-background px-2 py-0.5 text-sm"
              value={renaming}
              onClick={(event) => event.stopPropagation()}
              onDoubleClick={(event) => event.stopPropagation()}
              onChange={(event) => onRenameChange(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') onRenameDone(true);
                else if (event.key === 'Escape') onRenameDone(false);
              }}
              onBlur={() => onRenameDone(false)}
            />
          )}
        </div>
      </TableCell>
      <TableCell align="end" nowrap className="font-mono text-xs text-muted-foreground">
        {entry.isDir || entry.size === null ? '' : formatBytes(entry.size, language)}
      </TableCell>
      <TableCell align="end" nowrap className="font-mono text-xs text-muted-foreground">
        {modified ?? ''}
      </TableCell>
    </TableRow>
  );
}
