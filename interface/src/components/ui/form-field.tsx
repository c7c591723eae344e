import type { ReactNode } from 'react';
import { Label } from './label';

/** The id of a field's hint, for the field's aria-describedby. */
export const fieldHintId = (id: string) => `${id}-hint`;

export interface FormFieldProps {
  id: string;
  label: string;
  hint?: string;
  /** The field itself; with a hint, it points at `fieldHintId(id)` through aria-describedby. */
  children: ReactNode;
  /** Shown under the hint, for a remark on what was typed. */
  notice?: ReactNode;
}

/** One labelled field with its explanation. */
export function FormField({ id, label, hint, children, notice }: FormFieldProps) {
  return (
    <div className="space-y-2">
      <Label htmlFor={id}>{label}</Label>
      {children}
      {hint !== undefined && (
        <p id={fieldHintId(id)} className="text-xs text-muted-foreground">
          {hint}
        </p>
      )}
      {notice}
    </div>
  );
}
