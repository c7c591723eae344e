import type { HTMLAttributes } from 'react';
import { cn } from '@/lib/cn';
import { usePulseClock } from '@/lib/pulse-clock';
import { statusToneClasses, type StatusTone } from './status-tone';

const sizes = {
  sm: { pill: 'px-2 py-0.5 text-[11px]', dot: 'size-1.5' },
  default: { pill: 'px-2.5 py-[3px] text-xs', dot: 'size-2' },
  lg: { pill: 'px-3 py-1 text-sm', dot: 'size-2.5' },
} as const;

export interface StatusPillProps extends HTMLAttributes<HTMLSpanElement> {
  status: StatusTone;
  size?: keyof typeof sizes;
  showDot?: boolean;
  pulse?: boolean;
}

export function StatusPill({
  status,
  size = 'default',
  showDot = true,
  pulse = false,
  className,
  children,
  ...props
}: StatusPillProps) {
  const pulsingDot = usePulseClock();
  return (
    <span
      className={cn(
        'inline-flex items-center gap-1.5 whitespace-nowrap rounded-full font-semibold leading-tight',
        statusToneClasses[status],
        sizes[size].pill,
        className,
      )}
      {...props}
    >
      {showDot && (
        <span
          ref={pulse ? pulsingDot : undefined}
          aria-hidden="true"
          className={cn('shrink-0 rounded-full bg-current', sizes[size].dot)}
        />
      )}
      {children}
    </span>
  );
}
