import type { TdHTMLAttributes } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

/**
 * Two row heights in every list, in pixels with the rule under the row: an object's row (a line of
 * icon buttons, or a name over an address) stands `regular` tall at the regular spacing; a line of
 * small text in a compact table (a log, a statistics table, a preview) `compact`, as a line of
 * regular text does at the regular spacing. A virtual list assumes one of them for a row it has not
 * measured yet.
 */
export const ROW_HEIGHT = { regular: 53, compact: 37 } as const;

const cellVariants = cva('', {
  variants: {
    // The spacings that make the heights of ROW_HEIGHT.
    spacing: { regular: 'px-4 py-2', compact: 'px-2 py-2.5' },
    align: { start: '', center: 'text-center', end: 'text-right' },
    nowrap: { true: 'whitespace-nowrap', false: '' },
  },
  defaultVariants: { spacing: 'regular', align: 'start', nowrap: false },
});

export interface TableCellProps
  extends Omit<TdHTMLAttributes<HTMLTableCellElement>, 'align'>, VariantProps<typeof cellVariants> {}

export function TableCell({ spacing, align, nowrap, className, ...props }: TableCellProps) {
  return <td className={cn(cellVariants({ spacing, align, nowrap }), className)} {...props} />;
}
