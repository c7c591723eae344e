import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCommandRead } from '@/ipc/useCommandRead';
import { useCommandRun } from '@/ipc/useCommandRun';
import { typedBackCount } from '@/lib/format';
import { emptyLibraryTrash, listAllTrashLibraries } from './commands';
import { TypedConfirmPanel } from '@/components/ui/typed-confirm-panel';

export interface EmptyTrashPanelProps {
  onDone: () => void;
  onCancel: () => void;
}

/**
 * Empties the whole trash once the number of its items is typed. The panel counts the trash itself,
 * every page of it: the list reports no total, and a loaded page holds only 25 rows. The count is
 * shown in the bare digits that confirm it, in every language.
 */
export function EmptyTrashPanel({ onDone, onCancel }: EmptyTrashPanelProps) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const trash = useCommandRead(listAllTrashLibraries, []);
  const { busy, error, run } = useCommandRun();

  const confirm = () =>
    void run(async () => {
      await emptyLibraryTrash();
      onDone();
    });

  const counted = trash.data && { count: trash.data.libraries.length, truncated: trash.data.truncated };
  return (
    <TypedConfirmPanel
      title={t('libraries.emptyTrashTitle')}
      warning={t('libraries.emptyTrashWarning')}
      hint={t('libraries.emptyTrashConfirmHint')}
      rule={t('libraries.emptyTrashConfirmRule')}
      typed={typed}
      onTypedChange={setTyped}
      numeric
      confirmLabel={t('libraries.emptyTrash')}
      cancelLabel={t('libraries.cancel')}
      matches={counted !== null && typed.trim() === String(counted.count)}
      busy={busy || trash.loading}
      error={trash.error ?? error}
      onConfirm={confirm}
      onCancel={onCancel}
    >
      <p className="text-sm font-medium">
        {!counted
          ? trash.loading && t('libraries.loading')
          : t(
              counted.truncated ? 'libraries.emptyTrashCountAtLeast' : 'libraries.emptyTrashCount',
              typedBackCount(counted.count),
            )}
      </p>
    </TypedConfirmPanel>
  );
}
