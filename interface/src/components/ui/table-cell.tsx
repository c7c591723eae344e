import type { TdHTMLAttributes } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

const cellVariants = cva('', {
  variants: {
    // Two row heights in every list: an object's row (a line of icon buttons, or a name over an
    // address) stands 53 px tall at the regular spacing; a line of small text in a compact table (a
    // log, a statistics table, a preview) 37 px, as a line of regular text does at the regular one.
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
