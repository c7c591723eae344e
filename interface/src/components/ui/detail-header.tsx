import { useRef, type ReactNode } from 'react';
import { viewBlock } from '@/lib/focus-in-view';
import { useViewFocus } from '@/lib/useViewFocus';
import { ChevronLeft } from 'lucide-react';
import { Button } from './button';
import { Card } from './card';
import { CardContent } from './card-content';

export interface DetailHeaderProps {
  /** Who or what the page is about, as its heading names it: the card's name as a region. */
  title: string;
  /** The way back to the list, above the card. */
  backLabel: string;
  onBack: () => void;
  /** The card's content: who or what the page is about, its figures and actions. */
  children: ReactNode;
}

/** The top of a detail page: the way back, then the card that names the subject. */
export function DetailHeader({ title, backLabel, onBack, children }: DetailHeaderProps) {
  const card = useRef<HTMLDivElement>(null);
  // The card takes the focus when the page opens: a screen reader says a focused region by its name,
  // the subject's, where it passes over a focused heading.
  useViewFocus(() => card.current);
  // The way back comes into view with the card, clear of the shell's header.
  return (
    <div className="space-y-3" {...viewBlock}>
      <Button type="button" variant="ghost" size="sm" onClick={onBack}>
        <ChevronLeft className="size-4" aria-hidden="true" />
        {backLabel}
      </Button>
      <Card ref={card} role="region" aria-label={title}>
        <CardContent className="space-y-5 pt-6">{children}</CardContent>
      </Card>
    </div>
  );
}

/** The subject's actions, a group named for screen readers. */
export function DetailActions({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div role="group" aria-label={label} className="flex items-center gap-1">
      {children}
    </div>
  );
}

/** Sets the destructive action apart from the others in `DetailActions`. */
export function ActionSeparator() {
  return <span role="separator" aria-orientation="vertical" className="mx-1 h-6 w-px bg-border" />;
}

/** One labelled figure of the subject: a size, a count, a time. */
export function DetailFigure({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <div className="text-[11px] font-semibold uppercase tracking-[0.05em] text-muted-foreground">{label}</div>
      {children}
    </div>
  );
}
