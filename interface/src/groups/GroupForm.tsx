import { useId, useState } from 'react';
import { Pencil, UsersRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionForm } from '@/components/ui/action-form';
import { Input } from '@/components/ui/input';
import { Label } from '@/components/ui/label';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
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
      <div className="space-y-2">
        <Label htmlFor={`${ids}-name`}>{t('groups.groupName')}</Label>
        <Input id={`${ids}-name`} value={name} autoFocus onChange={(event) => setName(event.target.value)} />
      </div>
      {creating && (
        <div className="space-y-2">
          <Label htmlFor={`${ids}-owner`}>{t('groups.ownerEmail')}</Label>
          <Input
            id={`${ids}-owner`}
            type="text"
            autoComplete="off"
            value={owner}
            onChange={(event) => setOwner(event.target.value)}
          />
        </div>
      )}
    </ActionForm>
  );
}
