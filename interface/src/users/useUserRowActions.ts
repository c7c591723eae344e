import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
import { accountLabelOf } from '@/lib/identity';
import { updateUser } from './commands';
import { useUsersStore } from './store';
import type { UserDto, UserUpdateInput } from './types';

/**
 * The actions on one account from the list or its detail: (de)activating and
 * granting or revoking admin rights, each announced with its undo where one
 * exists. One account's action at a time is marked pending; its failure stays
 * beside the list.
 */
export function useUserRowActions() {
  const { t } = useTranslation();
  const refresh = useUsersStore((state) => state.refresh);
  const command = useCommandRun();
  // The account of the last action started, pending until any action ends.
  const [actedEmail, setActedEmail] = useState<string | null>(null);
  // The account of the action that failed: with two actions under way, not always the last one started.
  const [failedEmail, setFailedEmail] = useState<string | null>(null);
  const pendingEmail = command.busy ? actedEmail : null;
  const rowError =
    command.error !== null && failedEmail !== null ? { email: failedEmail, message: command.error } : null;

  const runRowAction = (user: UserDto, action: () => Promise<void>) => {
    setActedEmail(user.email);
    return command.run(async () => {
      try {
        await action();
      } catch (failure) {
        setFailedEmail(user.email);
        throw failure;
      }
    });
  };

  const update = async (user: UserDto, input: UserUpdateInput) => {
    await updateUser(user.email, input);
    await refresh();
  };

  const setActive = (user: UserDto, active: boolean) =>
    runRowAction(user, async () => {
      await update(user, { isActive: active });
      const name = accountLabelOf(user);
      const done = active ? 'feedback.userActivated' : 'feedback.userDeactivated';
      const undone = active ? 'feedback.userDeactivated' : 'feedback.userActivated';
      notify(t(done, { name }), {
        run: () => update(user, { isActive: !active }),
        undoneMessage: t(undone, { name }),
      });
    });

  const setAdmin = (user: UserDto, staff: boolean) =>
    runRowAction(user, async () => {
      await update(user, { isStaff: staff });
      const name = accountLabelOf(user);
      if (staff) {
        notify(t('feedback.adminGranted', { name }));
        return;
      }
      notify(t('feedback.adminRevoked', { name }), {
        run: () => update(user, { isStaff: true }),
        undoneMessage: t('feedback.adminGranted', { name }),
      });
    });

  return { pendingEmail, rowError, setActive, setAdmin };
}

export type UserRowActionsState = ReturnType<typeof useUserRowActions>;
