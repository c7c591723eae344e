import { useCallback, useEffect, useRef, type ReactNode } from 'react';
import { cn } from '@/lib/cn';
import { focusInView } from '@/lib/focus-in-view';
import { focusLost } from '@/lib/focus-return';
import { FormField, fieldHintId } from './form-field';
import { InlineError } from './inline-error';
import { Input } from './input';

export interface CodeFieldProps {
  id: string;
  label: string;
  hint: string;
  value: string;
  onChange: (value: string) => void;
  required?: boolean;
  /** Beside the field, such as the button that sends the code. */
  action?: ReactNode;
  /** Under the field, above the hint; the field is then marked invalid. */
  error?: string;
}

const errorId = (id: string) => `${id}-error`;

/** When a code field's send button can be pressed: once the field holds any text, sent as typed. */
export const codeEntered = (value: string) => value !== '';

// The field comes, and comes back after a refusal, once a read is done: it takes the focus only from
// where the command left it (nowhere, the field itself, or the button that sent what was typed),
// never from a control the user has moved to while the server answered.
function leftByCommand(field: HTMLInputElement): boolean {
  const active = document.activeElement;
  if (focusLost() || active === field) return true;
  if (!(active instanceof HTMLButtonElement)) return false;
  return field.parentElement?.contains(active) === true || (active.type === 'submit' && active.form === field.form);
}

/**
 * The field for a one-time code, six digits wide: digits on the keyboard and the code filled in
 * where the system offers one. Nothing is checked here: the code goes on as typed.
 */
export function CodeField({ id, label, hint, value, onChange, required, action, error }: CodeFieldProps) {
  const input = useRef<HTMLInputElement | null>(null);
  const attach = useCallback((element: HTMLInputElement | null) => {
    input.current = element;
    if (element !== null && leftByCommand(element)) focusInView(element);
  }, []);
  const failed = error !== undefined;
  const emptied = value === '';
  // Once a refused code has left the field, the field takes the focus for the next one, whether the
  // focus left it for the send button or went with the field while it was away.
  useEffect(() => {
    const field = input.current;
    if (failed && emptied && field !== null && leftByCommand(field)) field.focus();
  }, [failed, emptied, error]);

  const field = (
    <Input
      ref={attach}
      id={id}
      required={required}
      inputMode="numeric"
      autoComplete="one-time-code"
      className={cn('w-[calc(6ch+2rem)] font-mono', failed && 'border-destructive focus-visible:ring-destructive')}
      value={value}
      aria-invalid={failed || undefined}
      aria-describedby={failed ? `${errorId(id)} ${fieldHintId(id)}` : fieldHintId(id)}
      onChange={(event) => onChange(event.target.value)}
    />
  );
  return (
    <FormField id={id} label={label} hint={hint}>
      {action === undefined ? (
        field
      ) : (
        <div className="flex gap-2">
          {field}
          {action}
        </div>
      )}
      {failed && <InlineError id={errorId(id)} message={error} />}
    </FormField>
  );
}
