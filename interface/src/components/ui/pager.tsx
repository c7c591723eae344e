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
      {/* The buttons in the text colour of every other button, so a disabled one looks as all others do. */}
      <div className="flex items-center gap-2">
        <Button
          type="button"
          variant="outline"
          size="sm"
          className="text-foreground"
          disabled={busy || !hasPrevious}
          onClick={onPrevious}
        >
          {previousLabel}
        </Button>
        <span className="tabular-nums">{position}</span>
        <Button
          type="button"
          variant="outline"
          size="sm"
          className="text-foreground"
          disabled={busy || !hasNext}
          onClick={onNext}
        >
          {nextLabel}
        </Button>
      </div>
    </div>
  );
}
