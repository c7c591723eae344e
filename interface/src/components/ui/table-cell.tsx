import type { TdHTMLAttributes } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

const cellVariants = cva('', {
  variants: {
    // Rows with two lines of text (a name over an address) get more air; a compact table less.
    spacing: { regular: 'px-4 py-2', roomy: 'px-4 py-3', compact: 'px-2 py-1.5' },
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
