import { forwardRef, type HTMLAttributes } from 'react';
import { cn } from '@/lib/cn';
import { viewBlock } from '@/lib/focus-in-view';

export const Card = forwardRef<HTMLDivElement, HTMLAttributes<HTMLDivElement>>(function Card(
  { className, ...props },
  ref,
) {
  return (
    // A card comes into view whole when something in it takes the focus.
    <div
      ref={ref}
      {...viewBlock}
      className={cn('rounded-lg border border-border bg-card text-card-foreground shadow-card', className)}
      {...props}
    />
  );
});
