import { LoadingStatus } from './loading-status';

export interface PlaceholderRowsProps {
  /** Read by screen readers while the rows stand in for the list. */
  label: string;
  rows?: number;
  /** Rows that lead with an icon tile show its square first. */
  withTile?: boolean;
}

/** Pulsing rows in the shape of a list's rows while a page or a search is read, announced by their label. */
export function PlaceholderRows({ label, rows = 6, withTile = false }: PlaceholderRowsProps) {
  return (
    <LoadingStatus label={label} className="divide-y divide-border">
      {Array.from({ length: rows }, (_, index) => (
        <div key={index} className="flex animate-pulse items-center gap-3 px-4 py-3">
          {withTile && <span className="size-8 rounded-md bg-muted" />}
          <span className="h-3 w-56 rounded bg-muted" />
          <span className="size-8 rounded-full bg-muted" />
          <span className="h-3 w-24 rounded bg-muted" />
          <span className="h-3 w-20 rounded bg-muted" />
        </div>
      ))}
    </LoadingStatus>
  );
}
