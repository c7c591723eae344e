import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { FormFooter } from '@/components/ui/form-footer';
import { DangerPanel } from '@/components/ui/danger-panel';
import { InlineError } from '@/components/ui/inline-error';
import { useCommandRun } from '@/ipc/useCommandRun';
import { deleteLibrary } from './commands';
import type { LibraryDto } from './types';

export interface DeleteLibraryPanelProps {
  library: LibraryDto;
  onDone: () => void;
  onCancel: () => void;
}

/** Moves the library to the server's trash; nothing has to be typed, since it can be restored. */
export function DeleteLibraryPanel({ library, onDone, onCancel }: DeleteLibraryPanelProps) {
  const { t } = useTranslation();
  const { busy, error, run } = useCommandRun();
  const title = t('libraries.deleteTitle');

  const confirm = () =>
    void run(async () => {
      await deleteLibrary(library.id);
      onDone();
    });

  return (
    <DangerPanel title={title} icon={Trash2} role="region">
      <div className="font-mono text-sm font-semibold">{library.name}</div>
      <p className="text-sm">{t('libraries.deleteToTrashNotice')}</p>
      {error !== null && <InlineError message={error} />}
      <FormFooter
        submitLabel={t('libraries.deleteConfirm')}
        submitVariant="destructive"
        submitDisabled={busy}
        onSubmit={confirm}
        cancelLabel={t('libraries.cancel')}
        cancelDisabled={busy}
        onCancel={onCancel}
      />
    </DangerPanel>
  );
}
