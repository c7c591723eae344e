import type { ReactNode } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

const tableVariants = cva('w-full text-left', {
  variants: {
    // Wide tables keep their columns legible and scroll sideways in a narrow window.
    minWidth: {
      none: '',
      '40rem': 'min-w-[40rem]',
      '48rem': 'min-w-[48rem]',
      '52rem': 'min-w-[52rem]',
      '56rem': 'min-w-[56rem]',
    },
    // A compact table sits inside a card beside other content: smaller text, less air.
    density: { regular: 'text-sm', compact: 'text-xs' },
    // Fixed columns keep their widths whatever the rows hold, so long names are cut, not the numbers.
    layout: { auto: '', fixed: 'table-fixed' },
  },
  defaultVariants: { minWidth: 'none', density: 'regular', layout: 'auto' },
});

// Every table's column headers look alike, whichever tab shows them; a table of its own (the sharing grid) uses them too.
export const columnHeaderVariants = cva('text-xs font-semibold uppercase tracking-wide', {
  variants: {
    density: { regular: 'px-4 py-2', compact: 'px-2 py-1.5' },
    align: { start: 'text-left', center: 'text-center', end: 'text-right' },
    fill: { true: 'w-full', false: '' },
    nowrap: { true: 'whitespace-nowrap', false: '' },
    width: { auto: '', '6rem': 'w-24', '7rem': 'w-28', '9rem': 'w-36', '12rem': 'w-48' },
  },
  defaultVariants: { density: 'regular', align: 'start', fill: false, nowrap: false, width: 'auto' },
});

const sortButtonAlignment = { start: 'justify-start', center: 'justify-center', end: 'justify-end' } as const;

/** How a sortable column stands: whether the rows are sorted by it, and which way. */
export interface ColumnSort {
  active: boolean;
  descending: boolean;
  onSort: () => void;
}

export interface TableColumn extends Omit<VariantProps<typeof columnHeaderVariants>, 'density'> {
  key: string;
  label: string;
  /** Read only by screen readers, as for a column of row actions. */
  srOnly?: boolean;
  /** A column that sorts the rows when its header is pressed. */
  sort?: ColumnSort;
}

export interface DataTableProps extends VariantProps<typeof tableVariants> {
  /** The columns in order; a `false` entry is a column not shown. */
  columns: ReadonlyArray<TableColumn | false>;
  /** A long table scrolls inside a short box, its header standing still. */
  capped?: boolean;
  /** The rows, each a `TableRow`. */
  children: ReactNode;
}

function sortState(sort: ColumnSort): 'ascending' | 'descending' | 'none' {
  if (!sort.active) return 'none';
  return sort.descending ? 'descending' : 'ascending';
}

function HeaderLabel({ column }: { column: TableColumn }) {
  const { label, sort, srOnly, align } = column;
  if (sort === undefined) return srOnly ? <span className="sr-only">{label}</span> : label;
  return (
    <button
      type="button"
      aria-pressed={sort.active}
      onClick={sort.onSort}
      className={cn(
        'inline-flex w-full items-center gap-1 uppercase tracking-wide hover:text-foreground aria-pressed:text-foreground',
        sortButtonAlignment[align ?? 'start'],
      )}
    >
      {label}
      {sort.active && <span aria-hidden="true">{sort.descending ? '↓' : '↑'}</span>}
    </button>
  );
}

export function DataTable({ columns, minWidth, density, layout, capped = false, children }: DataTableProps) {
  return (
    // A capped box scrolls, so it takes the focus for the keyboard to scroll it.
    <div className={capped ? 'max-h-56 overflow-auto' : 'overflow-x-auto'} tabIndex={capped ? 0 : undefined}>
      <table className={tableVariants({ minWidth, density, layout })}>
        <thead className={cn('border-b border-border text-muted-foreground', capped && 'sticky top-0 bg-card')}>
          <tr>
            {columns.map(
              (column) =>
                column && (
                  <th
                    key={column.key}
                    scope="col"
                    aria-sort={column.sort && sortState(column.sort)}
                    className={columnHeaderVariants({
                      density,
                      align: column.align,
                      fill: column.fill,
                      nowrap: column.nowrap,
                      width: column.width,
                    })}
                  >
                    <HeaderLabel column={column} />
                  </th>
                ),
            )}
          </tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}
