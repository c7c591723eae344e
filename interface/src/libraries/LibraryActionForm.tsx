import type { FormEvent, ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { useCommandRun } from '@/ipc/useCommandRun';

export interface LibraryActionFormProps {
  title: string;
  icon: LucideIcon;
  submitLabel: string;
  /** False while the form may not submit (besides while it is busy). */
  ready: boolean;
  /** Whether Enter in a field submits. */
  submitOnEnter: boolean;
  /** Runs the command; a refusal stays in the form, under the fields. */
  action: () => Promise<void>;
  onCancel: () => void;
  children: ReactNode;
}

/** A library form in its own card: the fields, the command's refusal, submit and cancel. */
export function LibraryActionForm({
  title,
  icon: Icon,
  submitLabel,
  ready,
  submitOnEnter,
  action,
  onCancel,
  children,
}: LibraryActionFormProps) {
  const { t } = useTranslation();
  const { busy, error, run } = useCommandRun();
  const enabled = ready && !busy;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (enabled && submitOnEnter) void run(action);
  };

  return (
    <Card>
      <CardContent className="pt-6">
        <form aria-label={title} className="space-y-4" onSubmit={submit}>
          <h2 className="flex items-center gap-2 font-medium">
            <Icon className="size-4" aria-hidden="true" />
            {title}
          </h2>
          {children}
          {error !== null && <InlineError message={error} />}
          <div className="flex gap-2">
            <Button type="button" disabled={!enabled} onClick={() => void run(action)}>
              {submitLabel}
            </Button>
            <Button type="button" variant="ghost" disabled={busy} onClick={onCancel}>
              {t('libraries.cancel')}
            </Button>
          </div>
        </form>
      </CardContent>
    </Card>
  );
}
