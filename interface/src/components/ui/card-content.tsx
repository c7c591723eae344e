import type { HTMLAttributes } from 'react';
import { cn } from '@/lib/cn';

export function CardContent({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cn('p-6 pt-0', className)} {...props} />;
}
