import { useRef, type ComponentType, type ReactNode } from 'react';
import { viewBlock } from '@/lib/focus-in-view';
import { useViewFocus } from '@/lib/useViewFocus';
import { Button } from './button';
import { useEscapeCloses } from './escape-closes';

export interface ConfirmPanelProps {
  icon: ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' | 'false' }>;
  title: string;
  message?: ReactNode;
  extra?: ReactNode;
  confirmLabel: string;
  cancelLabel: string;
  busy?: boolean;
  /** The title's heading level, one below the heading the panel stands under. */
  headingLevel?: 2 | 3;
  onConfirm: () => void;
  onCancel: () => void;
}

/** Inline confirmation of a weighty action, shown in place of what it concerns. */
export function ConfirmPanel({
  icon: Icon,
  title,
  message,
  extra,
  confirmLabel,
  cancelLabel,
  busy = false,
  headingLevel = 3,
  onConfirm,
  onCancel,
}: ConfirmPanelProps) {
  const Heading = headingLevel === 2 ? 'h2' : 'h3';
  const cancelRef = useRef<HTMLButtonElement>(null);

  // The safe choice gets the focus when the panel appears; it goes back to the opener when it closes.
  useViewFocus(() => cancelRef.current);

  const panel = useRef<HTMLDivElement>(null);
  useEscapeCloses(
    () => panel.current,
    onCancel,
    !busy,
    () => cancelRef.current,
  );

  return (
    <div
      ref={panel}
      role="group"
      aria-label={title}
      {...viewBlock}
      className="space-y-3 rounded-md border border-status-error p-4"
    >
      <Heading className="flex items-center gap-2 font-medium text-status-error">
        <Icon className="size-4 shrink-0" aria-hidden="true" />
        {title}
      </Heading>
      {message !== undefined && message !== null && <div className="text-sm">{message}</div>}
      {extra !== undefined && extra !== null && <div className="text-sm font-medium text-status-error">{extra}</div>}
      <div className="flex gap-2">
        <Button type="button" variant="destructive" disabled={busy} onClick={onConfirm}>
          {confirmLabel}
        </Button>
        <Button ref={cancelRef} type="button" variant="ghost" disabled={busy} onClick={onCancel}>
          {cancelLabel}
        </Button>
      </div>
    </div>
  );
}
