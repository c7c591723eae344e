import type { ReactNode } from 'react';
import { cn } from '@/lib/cn';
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
  /** Beside the field, such as the button that sends the code; the field then keeps to a code's width. */
  action?: ReactNode;
  /** Under the field, above the hint. */
  error?: string;
}

/**
 * The field for a one-time code: digits on the keyboard and the code filled in where the system
 * offers one. Nothing is checked here: the code goes on as typed.
 */
export function CodeField({ id, label, hint, value, onChange, required, action, error }: CodeFieldProps) {
  const field = (
    <Input
      id={id}
      required={required}
      autoFocus
      inputMode="numeric"
      autoComplete="one-time-code"
      className={cn('font-mono', action !== undefined && 'max-w-48')}
      value={value}
      aria-describedby={fieldHintId(id)}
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
      {error !== undefined && <InlineError message={error} />}
    </FormField>
  );
}
