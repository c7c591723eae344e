import { useId, useState } from 'react';
import { Pencil, UsersRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionForm } from '@/components/ui/action-form';
import { FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
import { focusInView } from '@/lib/focus-in-view';
import { createGroup, renameGroup } from './commands';
import type { GroupDto } from './types';

export interface GroupFormProps {
  /** The group to rename, or null to create one. */
  group: GroupDto | null;
  onDone: () => void;
  onCancel: () => void;
}

export function GroupForm({ group, onDone, onCancel }: GroupFormProps) {
  const { t } = useTranslation();
  const command = useCommandRun();
  const ids = useId();
  const [name, setName] = useState(group?.name ?? '');
  const [owner, setOwner] = useState('');
  const creating = group === null;
  const incomplete = name.trim() === '' || (creating && owner.trim() === '');

  const save = async () => {
    // The commands trim and check the values; they are sent as typed.
    if (creating) {
      await createGroup({ name, owner });
      notify(t('feedback.groupCreated', { name }));
    } else {
      await renameGroup(group.id, name);
      notify(t('feedback.renamed', { name }));
    }
    onDone();
  };

  return (
    <ActionForm
      command={command}
      title={creating ? t('groups.createTitle') : t('groups.renameTitle')}
      icon={creating ? UsersRound : Pencil}
      cancelLabel={t('groups.cancel')}
      submitLabel={t('groups.save')}
      ready={!incomplete}
      action={save}
      onCancel={onCancel}
    >
      <FormField id={`${ids}-name`} label={t('groups.groupName')}>
        <Input id={`${ids}-name`} value={name} ref={focusInView} onChange={(event) => setName(event.target.value)} />
      </FormField>
      {creating && (
        <FormField id={`${ids}-owner`} label={t('groups.ownerEmail')}>
          <Input
            id={`${ids}-owner`}
            type="text"
            autoComplete="off"
            value={owner}
            onChange={(event) => setOwner(event.target.value)}
          />
        </FormField>
      )}
    </ActionForm>
  );
}
