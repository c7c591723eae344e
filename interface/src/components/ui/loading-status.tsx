import type { ReactNode } from 'react';

export interface LoadingStatusProps {
  /** Read by screen readers while the shapes stand in for what is being read. */
  label: string;
  className?: string;
  children: ReactNode;
}

/** Placeholder shapes while something is read: a busy status, announced by its label. */
export function LoadingStatus({ label, className, children }: LoadingStatusProps) {
  return (
    <div role="status" aria-busy="true" aria-label={label} className={className}>
      {children}
    </div>
  );
}
