import type { ReactNode } from 'react';
import { useViewHeading } from '@/lib/useViewFocus';
import type { LucideIcon } from 'lucide-react';
import { Card } from './card';
import { CardContent } from './card-content';

export interface FormCardProps {
  icon: LucideIcon;
  title: string;
  /** The card is the whole of its screen, so its title is the page's level-one heading. */
  heading?: 'h1' | 'h2';
  /** The form, and whatever reports on it below. */
  children: ReactNode;
  /** Where the focus goes as the card closes when what had it before is gone (the page was replaced). */
  returnTo?: () => Element | null | undefined;
}

/** A card that holds one form under its titled heading. */
export function FormCard({ icon: Icon, title, heading: Heading = 'h2', children, returnTo }: FormCardProps) {
  const heading = useViewHeading(returnTo);
  return (
    <Card>
      <CardContent className="space-y-5 pt-6">
        <Heading ref={heading} className="flex items-center gap-2 text-lg font-semibold">
          <Icon aria-hidden="true" className="size-5" />
          {title}
        </Heading>
        {children}
      </CardContent>
    </Card>
  );
}
