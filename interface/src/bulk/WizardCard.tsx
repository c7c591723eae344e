import type { ComponentType, ReactNode } from 'react';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { cn } from '@/lib/cn';

export interface WizardCardProps {
  icon: ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' | 'false' }>;
  title: string;
  destructive?: boolean;
  /**
   * Keeps the card within the window's free area, under the shell's header and above the
   * notifications, with the air a block brought into view keeps on either side: its body stands in a
   * column where only a part that scrolls inside (`overflow-y-auto`) gives way, so the title and the
   * step's buttons stay in view.
   */
  fitsWindow?: boolean;
  children: ReactNode;
}

/** The one card a wizard lives in, titled with its icon. */
export function WizardCard({ icon: Icon, title, destructive = false, fitsWindow = false, children }: WizardCardProps) {
  return (
    <Card
      role="region"
      aria-label={title}
      className={cn(
        destructive && 'border-destructive',
        fitsWindow && 'flex max-h-[calc(100vh-var(--shell-header,0px)-var(--toast-stack,0px)-2rem)] flex-col',
      )}
    >
      <CardContent className={cn('space-y-4 p-6', fitsWindow && 'flex min-h-0 flex-col')}>
        <h2 className="flex items-center gap-2 text-lg font-semibold">
          <Icon className="size-5 shrink-0" aria-hidden="true" />
          {title}
        </h2>
        {children}
      </CardContent>
    </Card>
  );
}
