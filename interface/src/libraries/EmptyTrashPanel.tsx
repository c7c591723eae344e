import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorMessage } from '@/ipc/errors';
import { useCommandRun } from '@/ipc/useCommandRun';
import { typedBackCount } from '@/lib/format';
import { emptyLibraryTrash, listAllTrashLibraries } from './commands';
import { TypedConfirmPanel } from '@/components/ui/typed-confirm-panel';

export interface EmptyTrashPanelProps {
  onDone: () => void;
  onCancel: () => void;
}

type TrashCount =
  { kind: 'counting' } | { kind: 'counted'; count: number; truncated: boolean } | { kind: 'failed'; message: string };

/**
 * Empties the whole trash once the number of its items is typed. The panel counts the trash itself,
 * every page of it: the list reports no total, and a loaded page holds only 25 rows. The count is
 * shown in the bare digits that confirm it, in every language.
 */
export function EmptyTrashPanel({ onDone, onCancel }: EmptyTrashPanelProps) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const [count, setCount] = useState<TrashCount>({ kind: 'counting' });
  const { busy, error, run } = useCommandRun();

  useEffect(() => {
    let shown = true;
    listAllTrashLibraries().then(
      (all) => {
        if (shown) setCount({ kind: 'counted', count: all.libraries.length, truncated: all.truncated });
      },
      (failure) => {
        if (shown) setCount({ kind: 'failed', message: errorMessage(failure) });
      },
    );
    return () => {
      shown = false;
    };
  }, []);

  const confirm = () =>
    void run(async () => {
      await emptyLibraryTrash();
      onDone();
    });

  const counted = count.kind === 'counted' ? count : null;
  return (
    <TypedConfirmPanel
      title={t('libraries.emptyTrashTitle')}
      warning={t('libraries.emptyTrashWarning')}
      hint={t('libraries.emptyTrashConfirmHint')}
      typed={typed}
      onTypedChange={setTyped}
      numeric
      confirmLabel={t('libraries.emptyTrash')}
      cancelLabel={t('libraries.cancel')}
      matches={counted !== null && typed.trim() === String(counted.count)}
      busy={busy || count.kind === 'counting'}
      error={count.kind === 'failed' ? count.message : error}
      onConfirm={confirm}
      onCancel={onCancel}
    >
      <p className="text-sm font-medium">
        {counted === null
          ? count.kind === 'counting' && t('libraries.loading')
          : t(
              counted.truncated ? 'libraries.emptyTrashCountAtLeast' : 'libraries.emptyTrashCount',
              typedBackCount(counted.count),
            )}
      </p>
    </TypedConfirmPanel>
  );
}
