import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';

/** What a list shows in place of its rows when it has none: the list's icon over the reason. */
export function EmptyList({ icon: Icon, children }: { icon: LucideIcon; children: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-2 p-10 text-sm text-muted-foreground">
      <Icon className="size-6" aria-hidden="true" />
      {children}
    </div>
  );
}
