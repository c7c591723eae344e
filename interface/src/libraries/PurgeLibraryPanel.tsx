import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCommandRun } from '@/ipc/useCommandRun';
import { purgeLibrary } from './commands';
import { TypedConfirmPanel } from '@/components/ui/typed-confirm-panel';
import type { TrashLibraryDto } from './types';

export interface PurgeLibraryPanelProps {
  item: TrashLibraryDto;
  onDone: () => void;
  onCancel: () => void;
}

/** Deletes one trashed library for good, once its exact name is typed. */
export function PurgeLibraryPanel({ item, onDone, onCancel }: PurgeLibraryPanelProps) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const { busy, error, run } = useCommandRun();

  const confirm = () =>
    void run(async () => {
      await purgeLibrary(item.id);
      onDone();
    });

  return (
    <TypedConfirmPanel
      title={t('libraries.purgeTitle')}
      warning={t('libraries.purgeWarning')}
      hint={t('libraries.purgeConfirmHint')}
      rule={t('libraries.purgeConfirmRule')}
      expected={item.name}
      typed={typed}
      onTypedChange={setTyped}
      confirmLabel={t('libraries.purge')}
      cancelLabel={t('libraries.cancel')}
      // The typed text is trimmed, the name is not: case and inner blanks count.
      matches={typed.trim() === item.name}
      busy={busy}
      error={error}
      onConfirm={confirm}
      onCancel={onCancel}
    />
  );
}
