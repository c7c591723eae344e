import type { ReactNode } from 'react';
import { cn } from '@/lib/cn';
import { Button } from './button';

export interface PagerProps {
  /** Where the list stands, between the two buttons: "Page 2", "Page 2 of 5". */
  position: string;
  previousLabel: string;
  nextLabel: string;
  hasPrevious: boolean;
  hasNext: boolean;
  /** A page is being read: neither button moves until it is in. */
  busy?: boolean;
  onPrevious: () => void;
  onNext: () => void;
  /** What the pages hold in all, at the start of the row. */
  summary?: ReactNode;
}

/** The row under a paged list: its size on the left, the way back and on at the right. */
export function Pager({
  position,
  previousLabel,
  nextLabel,
  hasPrevious,
  hasNext,
  busy = false,
  onPrevious,
  onNext,
  summary,
}: PagerProps) {
  return (
    <div
      className={cn(
        'flex flex-wrap items-center gap-3 text-sm text-muted-foreground',
        summary === undefined ? 'justify-end' : 'justify-between',
      )}
    >
      {summary !== undefined && <span className="tabular-nums">{summary}</span>}
      <div className="flex items-center gap-2">
        <PagerButton label={previousLabel} disabled={busy || !hasPrevious} onClick={onPrevious} />
        <span className="tabular-nums">{position}</span>
        <PagerButton label={nextLabel} disabled={busy || !hasNext} onClick={onNext} />
      </div>
    </div>
  );
}

// In the text colour of every other button, not the row's muted one, so a disabled one looks as all others do.
function PagerButton({ label, disabled, onClick }: { label: string; disabled: boolean; onClick: () => void }) {
  return (
    <Button type="button" variant="outline" size="sm" className="text-foreground" disabled={disabled} onClick={onClick}>
      {label}
    </Button>
  );
}
