import { useId, type ReactNode } from 'react';
import { TriangleAlert, type LucideIcon } from 'lucide-react';
import { DangerPanel } from './danger-panel';
import { FormFooter } from './form-footer';
import { InlineError } from './inline-error';
import { TypedConfirmField } from './typed-confirm-field';

export interface TypedConfirmPanelProps {
  title: string;
  /** The heading's icon; a warning triangle unless the action has an icon of its own. */
  icon?: LucideIcon;
  warning: string;
  /** Lines between the warning and the hint, such as a count. */
  children?: ReactNode;
  /** The prompt that says what is to be typed. */
  hint: string;
  /** What is to be typed, shown under the hint. */
  expected?: string;
  /** How the typed text is compared, said under the field. */
  rule: string;
  typed: string;
  onTypedChange: (text: string) => void;
  numeric?: boolean;
  confirmLabel: string;
  cancelLabel: string;
  /** Whether the typed text confirms; the button also waits while busy. */
  matches: boolean;
  busy: boolean;
  error: string | null;
  onConfirm: () => void;
  onCancel: () => void;
}

/** A permanent action on a card of its own, confirmed by typing what it concerns. */
export function TypedConfirmPanel({
  title,
  icon = TriangleAlert,
  warning,
  children,
  hint,
  expected,
  rule,
  typed,
  onTypedChange,
  numeric,
  confirmLabel,
  cancelLabel,
  matches,
  busy,
  error,
  onConfirm,
  onCancel,
}: TypedConfirmPanelProps) {
  const id = useId();
  return (
    <DangerPanel title={title} icon={icon} role="region">
      <p className="text-sm">{warning}</p>
      {children}
      <TypedConfirmField
        id={id}
        label={hint}
        expected={expected}
        rule={rule}
        value={typed}
        onChange={onTypedChange}
        numeric={numeric}
        onEnter={() => {
          if (matches && !busy) onConfirm();
        }}
      />
      {error !== null && <InlineError message={error} />}
      <FormFooter
        submitLabel={confirmLabel}
        submitVariant="destructive"
        submitDisabled={busy || !matches}
        onSubmit={onConfirm}
        cancelLabel={cancelLabel}
        cancelDisabled={busy}
        onCancel={onCancel}
      />
    </DangerPanel>
  );
}
