import type { FormEvent, ReactNode } from 'react';
import { useViewHeading } from '@/lib/useViewFocus';
import type { LucideIcon } from 'lucide-react';
import { Card } from './card';
import { CardContent } from './card-content';
import { FormFooter } from './form-footer';
import { InlineError } from './inline-error';

/** The command a form runs: whether it runs now, its last refusal as text, and how to start it. */
export interface FormCommand {
  busy: boolean;
  error: string | null;
  run: (job: () => Promise<unknown>) => Promise<void>;
}

export interface ActionFormProps {
  title: string;
  icon: LucideIcon;
  submitLabel: string;
  cancelLabel: string;
  /** False while the form may not submit (besides while it is busy). */
  ready: boolean;
  /** Whether Enter in a field submits; where it does not, only the button does. */
  submitOnEnter?: boolean;
  /** The caller's command runner, which turns a refusal into the text shown under the fields. */
  command: FormCommand;
  /** The job the runner runs on submit. */
  action: () => Promise<void>;
  onCancel: () => void;
  children: ReactNode;
}

/** A form in its own card: the fields, the command's refusal, submit and cancel. */
export function ActionForm({
  title,
  icon: Icon,
  submitLabel,
  cancelLabel,
  ready,
  submitOnEnter = true,
  command,
  action,
  onCancel,
  children,
}: ActionFormProps) {
  const { busy, error, run } = command;
  const enabled = ready && !busy;
  const heading = useViewHeading();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (enabled && submitOnEnter) void run(action);
  };

  return (
    <Card>
      <CardContent className="pt-6">
        <form aria-label={title} className="space-y-4" onSubmit={submit}>
          <h2 ref={heading} className="flex items-center gap-2 font-medium">
            <Icon className="size-4" aria-hidden="true" />
            {title}
          </h2>
          {children}
          {error !== null && <InlineError message={error} />}
          <FormFooter
            submitLabel={submitLabel}
            submitDisabled={!enabled}
            onSubmit={submitOnEnter ? undefined : () => void run(action)}
            cancelLabel={cancelLabel}
            cancelDisabled={busy}
            onCancel={onCancel}
          />
        </form>
      </CardContent>
    </Card>
  );
}
