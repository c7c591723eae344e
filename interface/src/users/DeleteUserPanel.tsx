import { useState } from 'react';
import { TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card, CardContent } from '@/components/ui/card';
import { InlineError } from '@/components/ui/inline-error';
import { useCommandRun } from '@/ipc/useCommandRun';
import { typedAddressMatches } from './account';
import { AccountConfirmFields } from './AccountConfirmFields';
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

  const confirm = () =>
    run(async () => {
      await deleteUser(user.email);
      onDone();
    });

  return (
    <Card role="group" aria-label={title} className="border-status-error">
      <CardContent className="space-y-4 p-5">
        <h2 className="flex items-center gap-2 text-base font-semibold text-status-error">
          <TriangleAlert className="size-4 shrink-0" aria-hidden="true" />
          {title}
        </h2>
        <div className="space-y-1 text-sm">
          <p>{t('users.deleteWarning')}</p>
          {user.isActive && <p className="text-muted-foreground">{t('users.deleteSuggestDeactivate')}</p>}
        </div>
        <AccountConfirmFields user={user} promptKeys={prompts} value={typed} onChange={setTyped} />
        {error !== null && <InlineError message={error} form="box" />}
        <div className="flex flex-wrap gap-2">
          <Button
            type="button"
            variant="destructive"
            disabled={deleting || !typedAddressMatches(typed, user.email)}
            onClick={() => void confirm()}
          >
            {t('users.deleteConfirm')}
          </Button>
          {user.isActive && (
            <Button type="button" variant="outline" disabled={deleting} onClick={onDeactivateInstead}>
              {t('users.deactivate')}
            </Button>
          )}
          <Button type="button" variant="ghost" onClick={onCancel}>
            {t('users.cancel')}
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
