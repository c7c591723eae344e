import type { ReactNode } from 'react';
import { useViewHeading } from '@/lib/useViewFocus';
import type { LucideIcon } from 'lucide-react';
import { Card } from './card';
import { CardContent } from './card-content';

const roles = { group: 'group', region: 'region', none: undefined } as const;

export interface DangerPanelProps {
  title: string;
  icon: LucideIcon;
  /** How assistive technology names the panel by its title: as a group of controls, or as a page region. */
  role?: keyof typeof roles;
  children: ReactNode;
}

/** A card in the error colour for a step that cannot be taken back, or for a failure that stops the way on. */
export function DangerPanel({ title, icon: Icon, role = 'group', children }: DangerPanelProps) {
  const named = roles[role] !== undefined;
  const heading = useViewHeading();
  return (
    <Card role={roles[role]} aria-label={named ? title : undefined} className="border-destructive">
      <CardContent className="space-y-4 p-6">
        {/* A level below the page's title, under which the panel stands in place of what it concerns. */}
        <h2 ref={heading} className="flex items-center gap-2 font-medium text-status-error">
          <Icon className="size-4 shrink-0" aria-hidden="true" />
          {title}
        </h2>
        {children}
      </CardContent>
    </Card>
  );
}
