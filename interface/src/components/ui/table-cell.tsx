import type { TdHTMLAttributes } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

const cellVariants = cva('px-4', {
  variants: {
    // Rows with two lines of text (a name over an address) get more air.
    spacing: { regular: 'py-2', roomy: 'py-3' },
    align: { start: '', end: 'text-right' },
    nowrap: { true: 'whitespace-nowrap', false: '' },
  },
  defaultVariants: { spacing: 'regular', align: 'start', nowrap: false },
});

export interface TableCellProps
  extends Omit<TdHTMLAttributes<HTMLTableCellElement>, 'align'>, VariantProps<typeof cellVariants> {}

export function TableCell({ spacing, align, nowrap, className, ...props }: TableCellProps) {
  return <td className={cn(cellVariants({ spacing, align, nowrap }), className)} {...props} />;
}
