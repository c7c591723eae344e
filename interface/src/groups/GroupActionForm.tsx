import type { FormEvent, ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { useCommandRun } from '@/ipc/useCommandRun';

export interface GroupActionFormProps {
  title: string;
  icon: LucideIcon;
  submitLabel: string;
  /** False while a field the command needs is still empty. */
  ready: boolean;
  /** Runs the command; a refusal stays in the form, under the fields. */
  action: () => Promise<void>;
  onCancel: () => void;
  children: ReactNode;
}

/** A group form in its own card: the fields, the command's refusal, submit and cancel. */
export function GroupActionForm({
  title,
  icon: Icon,
  submitLabel,
  ready,
  action,
  onCancel,
  children,
}: GroupActionFormProps) {
  const { t } = useTranslation();
  const { busy, error, run } = useCommandRun();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    return run(action);
  };

  return (
    <Card>
      <CardContent className="pt-6">
        <form aria-label={title} className="space-y-4" onSubmit={submit}>
          <h3 className="flex items-center gap-2 font-medium">
            <Icon className="size-4" aria-hidden="true" />
            {title}
          </h3>
          {children}
          {error !== null && <InlineError message={error} />}
          <FormFooter
            submitLabel={submitLabel}
            submitDisabled={busy || !ready}
            cancelLabel={t('groups.cancel')}
            cancelDisabled={busy}
            onCancel={onCancel}
          />
        </form>
      </CardContent>
    </Card>
  );
}
