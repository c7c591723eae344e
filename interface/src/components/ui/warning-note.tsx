import { AlertTriangle } from 'lucide-react';
import type { ReactNode } from 'react';
import { cn } from '@/lib/cn';

// The warning colour reads at under 3:1 as text on white or on its own pale ground, so a warning's
// words stand in the text colour and its icon and border carry the tone.
const forms = {
  line: 'flex items-start gap-1.5 text-sm text-foreground',
  box: 'flex items-start gap-2 rounded-md border-l-4 border-status-warning bg-status-warning-bg px-3 py-2 text-sm text-foreground',
} as const;

export interface WarningNoteProps {
  children: ReactNode;
  form?: keyof typeof forms;
  /** "alert" where the warning comes up as the user works, "status" where it stands with a result. */
  role?: 'alert' | 'status';
  className?: string;
}

/** A warning shown with what it is about: a line or a boxed note. */
export function WarningNote({ children, form = 'line', role, className }: WarningNoteProps) {
  return (
    <p role={role} className={cn(forms[form], className)}>
      <AlertTriangle aria-hidden="true" className="mt-0.5 size-3.5 shrink-0 text-status-warning" />
      <span>{children}</span>
    </p>
  );
}
