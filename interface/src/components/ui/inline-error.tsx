import { cn } from '@/lib/cn';

const forms = {
  line: 'text-sm text-destructive',
  box: 'rounded-md border border-status-error bg-status-error-bg px-3 py-2 text-sm text-status-error',
} as const;

export interface InlineErrorProps {
  message: string;
  form?: keyof typeof forms;
  /** For the aria-describedby of the field the failure is about. */
  id?: string;
  className?: string;
}

/** A failure shown next to what failed: a plain destructive line or a boxed message. */
export function InlineError({ message, form = 'line', id, className }: InlineErrorProps) {
  return (
    <div id={id} role="alert" className={cn(forms[form], className)}>
      {message}
    </div>
  );
}
