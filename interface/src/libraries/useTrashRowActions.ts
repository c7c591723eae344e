import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
import { restoreLibrary } from './commands';
import { useLibrariesStore } from './store';
import type { TrashLibraryDto } from './types';

/** Restoring a library of the trash from its row: the row is busy meanwhile, a refusal shows above the list. */
export function useTrashRowActions() {
  const { t } = useTranslation();
  const { busy, error, run, clearError } = useCommandRun();
  const [restoringId, setRestoringId] = useState<string | null>(null);
  const restore = (item: TrashLibraryDto) => {
    setRestoringId(item.id);
    return run(async () => {
      await restoreLibrary(item.id);
      await useLibrariesStore.getState().refresh();
      notify(t('feedback.libraryRestored', { name: item.name }));
    });
  };
  return { pendingId: busy ? restoringId : null, restoreError: error, clearRestoreError: clearError, restore };
}
