import type { ComponentType, ReactNode } from 'react';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { cn } from '@/lib/cn';

export interface WizardCardProps {
  icon: ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' | 'false' }>;
  title: string;
  destructive?: boolean;
  children: ReactNode;
}

/** The one card a wizard lives in, titled with its icon. */
export function WizardCard({ icon: Icon, title, destructive = false, children }: WizardCardProps) {
  return (
    <Card role="region" aria-label={title} className={cn(destructive && 'border-destructive')}>
      <CardContent className="space-y-4 p-6">
        <h2 className="flex items-center gap-2 text-lg font-semibold">
          <Icon className="size-5 shrink-0" aria-hidden="true" />
          {title}
        </h2>
        {children}
      </CardContent>
    </Card>
  );
}
