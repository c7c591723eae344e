import { useState } from 'react';
import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { TypedConfirmPanel } from '@/components/ui/typed-confirm-panel';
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

  const countLine =
    libraryCount === null
      ? ''
      : ` ${libraryCount === 0 ? t('groups.noLibraries') : t('groups.deleteLibraryCount', { count: libraryCount })}`;

  return (
    <TypedConfirmPanel
      title={title}
      icon={Trash2}
      warning={`${t('groups.deleteWarning')}${countLine}`}
      hint={t('groups.deleteConfirmHint')}
      rule={t('groups.deleteConfirmRule')}
      expected={group.name}
      typed={typed}
      onTypedChange={setTyped}
      confirmLabel={t('groups.delete')}
      cancelLabel={t('groups.cancel')}
      // Exactly as named: neither case nor blanks are forgiven.
      matches={typed === group.name}
      busy={busy}
      error={error}
      onConfirm={() => void confirm()}
      onCancel={onCancel}
    />
  );
}
