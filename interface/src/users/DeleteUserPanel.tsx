import { useState } from 'react';
import { TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { DangerPanel } from '@/components/ui/danger-panel';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { useCommandRun } from '@/ipc/useCommandRun';
import { typedAddressMatches } from '@/lib/identity';
import { AccountConfirmFields } from '@/components/ui/account-confirm-fields';
import { deleteUser } from './commands';
import type { UserDto } from './types';

export interface DeleteUserPanelProps {
  user: UserDto;
  onDone: () => void;
  onCancel: () => void;
  onDeactivateInstead: () => void;
}

const prompts = { email: 'users.deleteTypeEmail', identifier: 'users.deleteTypeIdentifier' };

export function DeleteUserPanel({ user, onDone, onCancel, onDeactivateInstead }: DeleteUserPanelProps) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const { busy: deleting, error, run } = useCommandRun();
  const title = t('users.deleteTitle');
  const ready = !deleting && typedAddressMatches(typed, user.email);

  const confirm = () =>
    run(async () => {
      await deleteUser(user.email);
      onDone();
    });

  return (
    <DangerPanel title={title} icon={TriangleAlert}>
      <div className="space-y-1 text-sm">
        <p>{t('users.deleteWarning')}</p>
        {user.isActive && <p className="text-muted-foreground">{t('users.deleteSuggestDeactivate')}</p>}
      </div>
      <AccountConfirmFields
        user={user}
        promptKeys={prompts}
        value={typed}
        onChange={setTyped}
        onEnter={() => {
          if (ready) void confirm();
        }}
      />
      {error !== null && <InlineError message={error} form="box" />}
      <FormFooter
        submitLabel={t('users.deleteConfirm')}
        submitVariant="destructive"
        onSubmit={() => void confirm()}
        submitDisabled={!ready}
        cancelLabel={t('users.cancel')}
        onCancel={onCancel}
      >
        {user.isActive && (
          <Button type="button" variant="outline" disabled={deleting} onClick={onDeactivateInstead}>
            {t('users.deactivate')}
          </Button>
        )}
      </FormFooter>
    </DangerPanel>
  );
}
