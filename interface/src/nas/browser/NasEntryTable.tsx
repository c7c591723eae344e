import type { MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { NasEntryDto, NasSortColumn } from '../types';
import { NasColumnHeader } from './NasColumnHeader';
import { NasEntryRow, type NasRenameDraft } from './NasEntryRow';

export interface NasEntryTableProps {
  entries: NasEntryDto[];
  selectedPaths: ReadonlySet<string>;
  sortBy: NasSortColumn;
  descending: boolean;
  sizeSortable: boolean;
  renameDraft: NasRenameDraft | null;
  onSort: (column: NasSortColumn) => void;
  onRowClick: (entry: NasEntryDto, event: MouseEvent) => void;
  onOpen: (entry: NasEntryDto) => void;
  onContextMenu: (entry: NasEntryDto, event: MouseEvent) => void;
  onDragStart: (entry: NasEntryDto) => string;
  onDropText: (text: string, destination: string) => void;
  onRenameChange: (value: string) => void;
  onRenameDone: (confirmed: boolean) => void;
}

export function NasEntryTable({
  entries,
  selectedPaths,
  sortBy,
  descending,
  sizeSortable,
  renameDraft,
  onSort,
  onRowClick,
  onOpen,
  onContextMenu,
  onDragStart,
  onDropText,
  onRenameChange,
  onRenameDone,
}: NasEntryTableProps) {
  const { t } = useTranslation();
  const header = { active: sortBy, descending, onSort };
  return (
    <table className="w-full table-fixed text-sm">
      <colgroup>
        <col />
        <col className="w-28" />
        <col className="w-48" />
      </colgroup>
      <thead className="border-b border-border text-muted-foreground">
        <tr>
          <NasColumnHeader {...header} label={t('nas.colName')} column="name" />
          <NasColumnHeader {...header} label={t('nas.colSize')} column="size" align="right" sortable={sizeSortable} />
          <NasColumnHeader {...header} label={t('nas.colModified')} column="modified" align="right" />
        </tr>
      </thead>
      <tbody>
        {entries.map((entry) => (
          <NasEntryRow
            key={entry.path}
            entry={entry}
            selected={selectedPaths.has(entry.path)}
            renaming={renameDraft?.path === entry.path ? renameDraft.value : null}
            onClick={(event) => onRowClick(entry, event)}
            onOpen={() => onOpen(entry)}
            onContextMenu={(event) => onContextMenu(entry, event)}
            onDragStart={() => onDragStart(entry)}
            onDropText={(text) => onDropText(text, entry.path)}
            onRenameChange={onRenameChange}
            onRenameDone={onRenameDone}
          />
        ))}
      </tbody>
    </table>
  );
}
