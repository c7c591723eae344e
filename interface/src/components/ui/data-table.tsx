import type { ReactNode } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';

const tableVariants = cva('w-full text-left text-sm', {
  variants: {
    // Wide tables keep their columns legible and scroll sideways in a narrow window.
    minWidth: {
      none: '',
      '40rem': 'min-w-[40rem]',
      '48rem': 'min-w-[48rem]',
      '52rem': 'min-w-[52rem]',
      '56rem': 'min-w-[56rem]',
    },
  },
  defaultVariants: { minWidth: 'none' },
});

// Every table's column headers look alike, whichever tab shows them.
const headerVariants = cva('px-4 py-2 text-xs font-semibold uppercase tracking-wide', {
  variants: {
    align: { start: 'text-left', end: 'text-right' },
    fill: { true: 'w-full', false: '' },
    nowrap: { true: 'whitespace-nowrap', false: '' },
  },
  defaultVariants: { align: 'start', fill: false, nowrap: false },
});

export interface TableColumn extends VariantProps<typeof headerVariants> {
  key: string;
  label: string;
  /** Read only by screen readers, as for a column of row actions. */
  srOnly?: boolean;
}

export interface DataTableProps extends VariantProps<typeof tableVariants> {
  /** The columns in order; a `false` entry is a column not shown. */
  columns: ReadonlyArray<TableColumn | false>;
  /** The rows, each a `TableRow`. */
  children: ReactNode;
}

export function DataTable({ columns, minWidth, children }: DataTableProps) {
  return (
    <div className="overflow-x-auto">
      <table className={tableVariants({ minWidth })}>
        <thead className="border-b border-border text-muted-foreground">
          <tr>
            {columns.map(
              (column) =>
                column && (
                  <th
                    key={column.key}
                    scope="col"
                    className={headerVariants({ align: column.align, fill: column.fill, nowrap: column.nowrap })}
                  >
                    {column.srOnly ? <span className="sr-only">{column.label}</span> : column.label}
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
