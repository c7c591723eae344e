import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { revokeLibraryShare, updateLibraryShare } from './commands';
import { permissionText } from './permission-text';
import type { ShareMatrixRow } from './share-matrix';
import type { LibrarySharesState } from './useLibraryShares';

/**
 * The changes on the rows of a library's share matrix: a level set with its undo
 * from the notification, and a revoke behind its confirmation. One row's change
 * runs at a time; it tells the detail view while it runs, and reads the shares
 * again once it is done.
 */
export function useShareRowActions(repoId: string, shares: LibrarySharesState, onBusyChange: (busy: boolean) => void) {
  const { t } = useTranslation();
  const [confirming, setConfirming] = useState<ShareMatrixRow | null>(null);
  const [runningKey, setRunningKey] = useState<string | null>(null);
  const [revokedLabel, setRevokedLabel] = useState<string | null>(null);

  // The undo hands its failure to the notification, which shows it there: it rethrows.
  const runChange = async (key: string, action: () => Promise<void>, rethrow: boolean) => {
    setRunningKey(key);
    onBusyChange(true);
    shares.setError(null);
    try {
      await action();
      await shares.reload();
    } catch (failure) {
      if (rethrow) throw failure;
      shares.setError(errorMessage(failure));
    } finally {
      setRunningKey(null);
      onBusyChange(false);
    }
  };

  const setLevel = (row: ShareMatrixRow, code: string) => {
    const target = row.target;
    const previous = row.permission;
    if (target === null || previous === null) return;
    const name = row.identity.label;
    setRevokedLabel(null);
    void runChange(
      row.key,
      async () => {
        await updateLibraryShare(repoId, target, code);
        const changedKey = target.kind === 'group' ? 'feedback.permissionChangedGroup' : 'feedback.permissionChanged';
        notify(t(changedKey, { name, level: permissionText(t, code) }), {
          run: () => runChange(row.key, async () => void (await updateLibraryShare(repoId, target, previous)), true),
          undoneMessage: t('feedback.permissionRestored', { name, level: permissionText(t, previous) }),
        });
      },
      false,
    );
  };

  const revoke = (row: ShareMatrixRow) => {
    const target = row.target;
    setConfirming(null);
    if (target === null) return;
    void runChange(
      row.key,
      async () => {
        await revokeLibraryShare(repoId, target);
        setRevokedLabel(row.identity.label);
      },
      false,
    );
  };

  return { confirming, setConfirming, running: runningKey !== null, revokedLabel, setLevel, revoke };
}
