import { useId, type ReactNode } from 'react';
import { TriangleAlert } from 'lucide-react';
import { FormFooter } from '@/components/ui/form-footer';
import { DangerPanel } from '@/components/ui/danger-panel';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';

export interface TypedConfirmPanelProps {
  title: string;
  warning: string;
  /** Lines between the warning and the hint, such as a count. */
  children?: ReactNode;
  hint: string;
  /** What is to be typed, shown under the hint. */
  expected?: string;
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
  warning,
  children,
  hint,
  expected,
  typed,
  onTypedChange,
  numeric = false,
  confirmLabel,
  cancelLabel,
  matches,
  busy,
  error,
  onConfirm,
  onCancel,
}: TypedConfirmPanelProps) {
  const ids = useId();
  return (
    <DangerPanel title={title} icon={TriangleAlert} role="region">
      <p className="text-sm">{warning}</p>
      {children}
      <label htmlFor={`${ids}-typed`} className="block text-sm">
        {hint}
      </label>
      {expected !== undefined && <div className="font-mono text-sm font-semibold">{expected}</div>}
      <Input
        id={`${ids}-typed`}
        autoComplete="off"
        autoFocus
        inputMode={numeric ? 'numeric' : undefined}
        value={typed}
        onChange={(event) => onTypedChange(event.target.value)}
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
