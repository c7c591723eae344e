import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Download, LoaderCircle, RefreshCw } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { StatusPill } from '@/components/ui/status-pill';
import { notify } from '@/feedback/store';
import { useLanguage } from '@/i18n/useLanguage';
import { ReleaseNotes } from './ReleaseNotes';
import { pickReleaseNotes } from './release-notes';
import { useUpdatesStore, type UpdatePhase } from './store';

function NotesPanel({
  phase,
  onClose,
  onDownload,
}: {
  phase: Extract<UpdatePhase, { kind: 'available' }>;
  onClose: () => void;
  onDownload: () => void;
}) {
  const { t } = useTranslation();
  const notes = pickReleaseNotes(phase.notesByLang, phase.notes, useLanguage());
  return (
    <div className="absolute right-0 top-full z-50 mt-2 w-96 rounded-lg border bg-white shadow-lg">
      <div className="border-b px-4 py-3 text-sm font-semibold">
        {t('updates.notesTitle', { version: phase.version })}
      </div>
      <div className="max-h-64 overflow-y-auto px-4 py-3">
        {notes === null ? (
          <p className="text-sm text-muted-foreground">{t('updates.notesMissing')}</p>
        ) : (
          <ReleaseNotes raw={notes} />
        )}
      </div>
      <div className="flex justify-end gap-2 border-t px-4 py-3">
        <Button type="button" variant="outline" size="sm" onClick={onClose}>
          {t('updates.later')}
        </Button>
        <Button type="button" size="sm" onClick={onDownload}>
          {t('updates.downloadNow')}
        </Button>
      </div>
    </div>
  );
}

/**
 * The header's update control. Each layout mounts its own, so a silent check
 * runs at start and at every switch between the connected and the other layouts.
 */
export function UpdateControl() {
  const { t } = useTranslation();
  const { version, phase, loadVersion, check, download, install } = useUpdatesStore();
  const [notesOpen, setNotesOpen] = useState(false);

  useEffect(() => {
    void loadVersion();
    void check({ silent: true });
  }, [loadVersion, check]);

  // While a check or a download runs the version button refuses presses but keeps the focus it
  // holds, so a press of Enter does not leave the keyboard on the page's body.
  const busy = phase.kind === 'checking' || phase.kind === 'downloading';
  const checkByHand = async () => {
    await check();
    if (useUpdatesStore.getState().phase.kind === 'idle') notify(t('updates.upToDate'));
  };

  return (
    <div className="flex shrink-0 items-center gap-2">
      {phase.kind === 'available' && (
        <div className="relative">
          <Button type="button" variant="outline" size="sm" onClick={() => setNotesOpen((open) => !open)}>
            <Download className="size-4" aria-hidden="true" />
            {t('updates.available', { version: phase.version })}
          </Button>
          {notesOpen && (
            <NotesPanel
              phase={phase}
              onClose={() => setNotesOpen(false)}
              onDownload={() => {
                setNotesOpen(false);
                void download();
              }}
            />
          )}
        </div>
      )}
      {phase.kind === 'downloading' && (
        <span role="status" className="inline-flex items-center gap-1.5 text-xs text-muted-foreground">
          <LoaderCircle className="size-3.5 animate-spin" aria-hidden="true" />
          {phase.percent === null
            ? t('updates.downloading')
            : t('updates.downloadingPercent', { percent: phase.percent })}
        </span>
      )}
      {phase.kind === 'ready' && (
        <>
          <StatusPill status="info">{t('updates.ready', { version: phase.version })}</StatusPill>
          <Button type="button" variant="outline" size="sm" onClick={() => void install()}>
            <RefreshCw className="size-4" aria-hidden="true" />
            {t('updates.restartNow')}
          </Button>
        </>
      )}
      {version !== null && (
        <Button
          type="button"
          variant="ghost"
          title={t('updates.checkNow')}
          aria-label={t('updates.checkNowNamed', { version })}
          disabled={busy}
          keepsFocus
          onClick={() => void checkByHand()}
          className="h-auto rounded px-1.5 py-0.5 font-mono text-xs font-normal text-muted-foreground aria-disabled:hover:bg-transparent"
        >
          v{version}
        </Button>
      )}
    </div>
  );
}
