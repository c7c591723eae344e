import type { ReactNode } from 'react';
import { Label } from '@/components/ui/label';

export interface NasFormFieldProps {
  id: string;
  label: string;
  hint?: string;
  /** The field itself; with a hint, it points at `${id}-hint` through aria-describedby. */
  children: ReactNode;
  /** Shown under the hint, for a remark on what was typed. */
  notice?: ReactNode;
}

/** One labelled setting with its explanation. */
export function NasFormField({ id, label, hint, children, notice }: NasFormFieldProps) {
  return (
    <div className="space-y-2">
      <Label htmlFor={id}>{label}</Label>
      {children}
      {hint !== undefined && (
        <p id={`${id}-hint`} className="text-xs text-muted-foreground">
          {hint}
        </p>
      )}
      {notice}
    </div>
  );
}
