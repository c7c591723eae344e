import type { ReactNode } from 'react';
import { Button } from './button';
import { CancelButton } from './cancel-button';

export interface FormFooterProps {
  submitLabel: string;
  /** Without it the main button submits the surrounding form. */
  onSubmit?: () => void;
  submitDisabled?: boolean;
  submitVariant?: 'default' | 'destructive';
  cancelLabel: string;
  onCancel: () => void;
  cancelDisabled?: boolean;
  cancelVariant?: 'ghost' | 'outline';
  /** Further actions, between the main button and cancel. */
  children?: ReactNode;
}

/** The button row under a form or a panel: the main action, any others, then cancel. */
export function FormFooter({
  submitLabel,
  onSubmit,
  submitDisabled = false,
  submitVariant = 'default',
  cancelLabel,
  onCancel,
  cancelDisabled = false,
  cancelVariant = 'ghost',
  children,
}: FormFooterProps) {
  return (
    <div className="flex flex-wrap gap-2">
      <Button
        type={onSubmit ? 'button' : 'submit'}
        variant={submitVariant}
        disabled={submitDisabled}
        onClick={onSubmit}
      >
        {submitLabel}
      </Button>
      {children}
      <CancelButton variant={cancelVariant} disabled={cancelDisabled} onCancel={onCancel}>
        {cancelLabel}
      </CancelButton>
    </div>
  );
}
