import { useId, useState } from 'react';
import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DangerPanel } from '@/components/ui/danger-panel';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { useCommandRead } from '@/ipc/useCommandRead';
import { useCommandRun } from '@/ipc/useCommandRun';
import { countGroupLibraries, deleteGroup } from './commands';

export interface DeleteGroupPanelProps {
  group: { id: number; name: string };
  onDone: () => void;
  onCancel: () => void;
}

/** Deleting a group takes typing its exact name. */
export function DeleteGroupPanel({ group, onDone, onCancel }: DeleteGroupPanelProps) {
  const { t } = useTranslation();
  const ids = useId();
  const [typed, setTyped] = useState('');
  const { busy, error, run } = useCommandRun();
  const title = t('groups.deleteTitle');

  // Without the count the warning simply says less.
  const { data: libraryCount } = useCommandRead(() => countGroupLibraries(group.id), [group.id]);

  const confirm = () =>
    run(async () => {
      await deleteGroup(group.id);
      onDone();
    });

  return (
    <DangerPanel title={title} icon={Trash2} role="region">
      <p className="text-sm">
        {t('groups.deleteWarning')}
        {libraryCount !== null && (
          <> {libraryCount === 0 ? t('groups.noLibraries') : t('groups.deleteLibraryCount', { count: libraryCount })}</>
        )}
      </p>
      <label htmlFor={`${ids}-name`} className="block text-sm">
        {t('groups.deleteConfirmHint')} <span className="font-mono font-semibold">{group.name}</span>
      </label>
      <Input
        id={`${ids}-name`}
        autoComplete="off"
        autoFocus
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
      />
      {error !== null && <InlineError message={error} />}
      <FormFooter
        submitLabel={t('groups.delete')}
        submitVariant="destructive"
        onSubmit={() => void confirm()}
        submitDisabled={busy || typed !== group.name}
        cancelLabel={t('groups.cancel')}
        cancelDisabled={busy}
        onCancel={onCancel}
      />
    </DangerPanel>
  );
}
