import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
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
    <Card className="border-destructive">
      <CardContent className="pt-6">
        <section aria-label={title} className="space-y-3">
          <h2 className="flex items-center gap-2 font-medium text-status-error">
            <Trash2 className="size-4" aria-hidden="true" />
            {title}
          </h2>
          <div className="font-mono text-sm font-semibold">{library.name}</div>
          <p className="text-sm">{t('libraries.deleteToTrashNotice')}</p>
          {error !== null && <InlineError message={error} />}
          <div className="flex gap-2">
            <Button type="button" variant="destructive" disabled={busy} onClick={confirm}>
              {t('libraries.deleteConfirm')}
            </Button>
            <Button type="button" variant="ghost" disabled={busy} onClick={onCancel}>
              {t('libraries.cancel')}
            </Button>
          </div>
        </section>
      </CardContent>
    </Card>
  );
}
