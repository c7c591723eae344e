import { useCallback, useEffect, useRef, type ReactNode } from 'react';
import { cn } from '@/lib/cn';
import { focusInView } from '@/lib/focus-in-view';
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

/** When a code field's send button can be pressed: once the field holds more than blanks. */
export const codeEntered = (value: string) => value.trim() !== '';

/**
 * The field for a one-time code, six digits wide: digits on the keyboard and the code filled in
 * where the system offers one. Nothing is checked here: the code goes on as typed.
 */
export function CodeField({ id, label, hint, value, onChange, required, action, error }: CodeFieldProps) {
  const input = useRef<HTMLInputElement | null>(null);
  const attach = useCallback((element: HTMLInputElement | null) => {
    input.current = element;
    focusInView(element);
  }, []);
  const failed = error !== undefined;
  const emptied = value === '';
  // Once a refused code has left the field, the field takes the focus for the next one, however
  // the focus left it (to the send button, or while the field was away).
  useEffect(() => {
    if (failed && emptied) input.current?.focus();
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
