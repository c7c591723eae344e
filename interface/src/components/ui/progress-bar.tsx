import { cn } from '@/lib/cn';

export interface ProgressBarProps {
  percent: number | null;
  label: string;
  detail?: string;
}

/** A determinate bar for a known share, else a full pulsing bar. */
export function ProgressBar({ percent, label, detail }: ProgressBarProps) {
  const shown = percent === null ? null : Math.round(Math.min(100, Math.max(0, percent)));
  return (
    <div className="space-y-1.5">
      <div className="flex items-center justify-between gap-3 text-xs">
        <span className="truncate text-muted-foreground">{label}</span>
        <span className="shrink-0 tabular-nums text-muted-foreground">
          {detail !== undefined && <span className="mr-2">{detail}</span>}
          {shown !== null && `${shown}%`}
        </span>
      </div>
      <div
        role="progressbar"
        aria-label={label}
        aria-valuenow={shown ?? undefined}
        aria-valuemin={shown === null ? undefined : 0}
        aria-valuemax={shown === null ? undefined : 100}
        className="h-2 w-full overflow-hidden rounded-full bg-muted"
      >
        <div
          className={cn(
            'h-full rounded-full bg-brand-corporate',
            shown === null ? 'animate-pulse' : 'transition-[width] duration-300',
          )}
          style={{ width: `${shown ?? 100}%` }}
        />
      </div>
    </div>
  );
}
