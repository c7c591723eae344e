import { useId, useState } from 'react';
import { Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionForm } from '@/components/ui/action-form';
import { fieldHintId, FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { useCommandRun } from '@/ipc/useCommandRun';
import { focusInView } from '@/lib/focus-in-view';
import { transferGroupOwner } from './commands';
import type { GroupDto } from './types';

export interface TransferGroupOwnerFormProps {
  group: { id: number };
  onDone: (updated: GroupDto) => void;
  onCancel: () => void;
}

export function TransferGroupOwnerForm({ group, onDone, onCancel }: TransferGroupOwnerFormProps) {
  const { t } = useTranslation();
  const command = useCommandRun();
  const ids = useId();
  const [newOwner, setNewOwner] = useState('');

  const transfer = async () => {
    // The command checks and trims the address.
    const updated = await transferGroupOwner(group.id, newOwner);
    onDone(updated);
  };

  return (
    <ActionForm
      command={command}
      title={t('groups.transferTitle')}
      icon={Users}
      cancelLabel={t('groups.cancel')}
      submitLabel={t('groups.transfer')}
      ready={newOwner.trim() !== ''}
      action={transfer}
      onCancel={onCancel}
    >
      <FormField id={`${ids}-owner`} label={t('groups.newOwnerEmail')} hint={t('groups.transferHint')}>
        <Input
          id={`${ids}-owner`}
          autoComplete="off"
          ref={focusInView}
          aria-describedby={fieldHintId(`${ids}-owner`)}
          value={newOwner}
          onChange={(event) => setNewOwner(event.target.value)}
        />
      </FormField>
    </ActionForm>
  );
}
