import { Archive, TriangleAlert, Upload } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { brandTileClasses, IconTile } from '@/components/ui/icon-tile';
import { useCommandRead } from '@/ipc/useCommandRead';
import { fetchSystemLibrary } from './commands';
import { HistoryLimitSection } from './HistoryLimitSection';
import { LibraryContentsBrowser } from './LibraryContentsBrowser';
import { useUploadStore } from './store';

/** The system library: what every new account starts with, and uploads into the folder shown. */
export function SystemLibraryPage() {
  const { t } = useTranslation();
  const { data: library, error: loadError } = useCommandRead(fetchSystemLibrary, []);
  const [browserBusy, setBrowserBusy] = useState(false);
  const [historyBusy, setHistoryBusy] = useState(false);
  // Kept outside the rendered state: a folder change does not redraw the page.
  const currentFolder = useRef('/');
  const run = useUploadStore();

  const onDirChange = useCallback((folder: string) => {
    currentFolder.current = folder;
  }, []);

  if (!library && loadError !== null) {
    return (
      <Card className="border-destructive">
        <CardContent className="flex items-center gap-2 pt-6">
          <TriangleAlert className="size-4 text-destructive" aria-hidden="true" />
          <p role="alert">{loadError}</p>
        </CardContent>
      </Card>
    );
  }
  if (!library) {
    return (
      <Card>
        <CardContent role="status" aria-label={t('contents.loading')} className="space-y-3 pt-6">
          <div className="h-5 w-48 animate-pulse rounded bg-muted" />
          <div className="h-4 w-full animate-pulse rounded bg-muted" />
          <div className="h-4 w-2/3 animate-pulse rounded bg-muted" />
        </CardContent>
      </Card>
    );
  }

  const busy = run.uploading || browserBusy || historyBusy;
  return (
    <Card>
      <CardContent className="space-y-5 pt-6">
        <div className="flex items-start gap-3">
          <IconTile size="md" className={brandTileClasses}>
            <Archive aria-hidden="true" />
          </IconTile>
          <div className="min-w-0 space-y-1">
            <h2 className="truncate text-lg font-semibold">{library.name}</h2>
            <p className="text-sm text-muted-foreground">{library.description}</p>
            <p className="text-sm text-muted-foreground">{t('systemLibrary.explanation')}</p>
          </div>
        </div>
        {run.error !== null && (
          <p role="alert" className="text-sm text-destructive">
            {run.error}
          </p>
        )}
        <div className="flex items-center gap-3">
          <Button disabled={busy} onClick={() => void run.start(() => currentFolder.current)}>
            <Upload className="size-4" aria-hidden="true" />
            {t('systemLibrary.upload')}
          </Button>
          {run.progress !== null && <span className="text-sm text-muted-foreground">{run.progress}</span>}
        </div>
        {run.uploadedNames.length > 0 && (
          <p className="text-sm text-muted-foreground">
            {t('systemLibrary.uploaded', { names: run.uploadedNames.join(', ') })}
          </p>
        )}
        <LibraryContentsBrowser
          repoId={library.id}
          access="allowed"
          disabled={busy}
          onBusyChange={setBrowserBusy}
          onDirChange={onDirChange}
          reloadSignal={run.reloadCounter}
        />
        <HistoryLimitSection repoId={library.id} disabled={busy} onBusyChange={setHistoryBusy} />
      </CardContent>
    </Card>
  );
}
