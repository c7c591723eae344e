import { cn } from '@/lib/cn';
import type { NasSortColumn } from '../types';

const alignments = {
  left: { cell: 'text-left', button: 'justify-start' },
  right: { cell: 'text-right', button: 'justify-end' },
} as const;

export interface NasColumnHeaderProps {
  label: string;
  column: NasSortColumn;
  active: NasSortColumn;
  descending: boolean;
  onSort: (column: NasSortColumn) => void;
  align?: keyof typeof alignments;
  sortable?: boolean;
}

/** A column heading that sorts by its column when pressed, and says how it sorts. */
export function NasColumnHeader({
  label,
  column,
  active,
  descending,
  onSort,
  align = 'left',
  sortable = true,
}: NasColumnHeaderProps) {
  const isActive = sortable && column === active;
  const sort = isActive ? (descending ? 'descending' : 'ascending') : 'none';
  return (
    <th
      scope="col"
      aria-sort={sortable ? sort : undefined}
      // The look of every other table's headings; a sorting one is a button inside.
      className={cn('px-4 py-2 text-xs font-semibold uppercase tracking-wide', alignments[align].cell)}
    >
      {sortable ? (
        <button
          type="button"
          className={cn(
            'inline-flex w-full items-center gap-1 uppercase hover:text-foreground',
            alignments[align].button,
          )}
          onClick={() => onSort(column)}
        >
          {label}
          {isActive && <span aria-hidden="true">{descending ? '↓' : '↑'}</span>}
        </button>
      ) : (
        label
      )}
    </th>
  );
}
