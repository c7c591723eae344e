import { forwardRef, type HTMLAttributes } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

const rowVariants = cva('border-b border-border last:border-0', {
  variants: {
    // Rows of a list the user picks from light up under the pointer.
    hover: { true: 'hover:bg-muted/50', false: '' },
  },
  defaultVariants: { hover: false },
});

export interface TableRowProps extends HTMLAttributes<HTMLTableRowElement>, VariantProps<typeof rowVariants> {}

// The reference lets a virtual table measure the row.
export const TableRow = forwardRef<HTMLTableRowElement, TableRowProps>(function TableRow(
  { hover, className, ...props },
  ref,
) {
  return <tr ref={ref} className={cn(rowVariants({ hover }), className)} {...props} />;
});
