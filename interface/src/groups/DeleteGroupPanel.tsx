import { useEffect, useId, useState } from 'react';
import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card, CardContent } from '@/components/ui/card';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { useCommandRun } from '@/ipc/useCommandRun';
import { countGroupLibraries, deleteGroup } from './commands';

export interface DeleteGroupPanelProps {
  group: { id: number; name: string };
  onDone: () => void;
  onCancel: () => void;
}

/** Deleting a group takes typing its exact name. */
export function DeleteGroupPanel({ group, onDone, onCancel }: DeleteGroupPanelProps) {
  const { t } = useTranslation();
  const ids = useId();
  const [libraryCount, setLibraryCount] = useState<number | null>(null);
  const [typed, setTyped] = useState('');
  const { busy, error, run } = useCommandRun();
  const title = t('groups.deleteTitle');

  useEffect(() => {
    let open = true;
    // Without the count the warning simply says less.
    countGroupLibraries(group.id).then(
      (count) => {
        if (open) setLibraryCount(count);
      },
      () => {},
    );
    return () => {
      open = false;
    };
  }, [group.id]);

  const confirm = () =>
    run(async () => {
      await deleteGroup(group.id);
      onDone();
    });

  return (
    <Card className="border-destructive">
      <CardContent className="pt-6">
        <section aria-label={title} className="space-y-3">
          <h3 className="flex items-center gap-2 font-medium text-status-error">
            <Trash2 className="size-4" aria-hidden="true" />
            {title}
          </h3>
          <p className="text-sm">
            {t('groups.deleteWarning')}
            {libraryCount !== null && (
              <>
                {' '}
                {libraryCount === 0
                  ? t('groups.noLibraries')
                  : t('groups.deleteLibraryCount', { count: libraryCount })}
              </>
            )}
          </p>
          <label htmlFor={`${ids}-name`} className="block text-sm">
            {t('groups.deleteConfirmHint')} <span className="font-mono font-semibold">{group.name}</span>
          </label>
          <Input
            id={`${ids}-name`}
            autoComplete="off"
            autoFocus
            value={typed}
            onChange={(event) => setTyped(event.target.value)}
          />
          {error !== null && <InlineError message={error} />}
          <div className="flex gap-2">
            <Button type="button" variant="destructive" disabled={busy || typed !== group.name} onClick={confirm}>
              {t('groups.delete')}
            </Button>
            <Button type="button" variant="ghost" disabled={busy} onClick={onCancel}>
              {t('groups.cancel')}
            </Button>
          </div>
        </section>
      </CardContent>
    </Card>
  );
}
