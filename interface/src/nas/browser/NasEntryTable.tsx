import type { MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import type { NasEntryDto, NasSortColumn } from '../types';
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
  const sortOn = (column: NasSortColumn) => ({ active: sortBy === column, descending, onSort: () => onSort(column) });
  return (
    <DataTable
      layout="fixed"
      columns={[
        { key: 'name', label: t('nas.colName'), sort: sortOn('name') },
        {
          key: 'size',
          label: t('nas.colSize'),
          align: 'end',
          width: '7rem',
          sort: sizeSortable ? sortOn('size') : undefined,
        },
        { key: 'modified', label: t('nas.colModified'), align: 'end', width: '12rem', sort: sortOn('modified') },
      ]}
    >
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
    </DataTable>
  );
}
