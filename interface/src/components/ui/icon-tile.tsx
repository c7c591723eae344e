import type { HTMLAttributes } from 'react';
import { cn } from '@/lib/cn';
import { statusToneClasses, type StatusTone } from './status-tone';

const tints = {
  default: 'bg-slate-100 text-slate-600',
  users: 'bg-[#dbeafe] text-[#2563eb]',
  storage: 'bg-[#cffafe] text-[#0891b2]',
  reports: 'bg-[#e0e7ff] text-[#4f46e5]',
} as const;

const sizes = {
  xs: { box: 'size-7 rounded-md', icon: 'size-3.5' },
  sm: { box: 'size-[34px] rounded-md', icon: 'size-4' },
  md: { box: 'size-[42px] rounded-lg', icon: 'size-5' },
  lg: { box: 'size-[50px] rounded-lg', icon: 'size-6' },
  xl: { box: 'size-[60px] rounded-xl', icon: 'size-7' },
} as const;

/** The brand tile: the tint's place taken by the brand's soft background and colour. */
export const brandTileClasses = 'bg-[var(--brand-corporate-soft)] text-[var(--brand-corporate)]';

export interface IconTileProps extends HTMLAttributes<HTMLSpanElement> {
  variant?: keyof typeof tints;
  status?: StatusTone;
  size?: keyof typeof sizes;
}

export function IconTile({ variant = 'default', status, size = 'md', className, children, ...props }: IconTileProps) {
  return (
    <span
      className={cn(
        'inline-flex shrink-0 items-center justify-center',
        status ? statusToneClasses[status] : tints[variant],
        sizes[size].box,
        className,
      )}
      {...props}
    >
      <span className={cn('inline-flex', sizes[size].icon, '[&>svg]:size-full')}>{children}</span>
    </span>
  );
}
