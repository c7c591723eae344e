import { useTranslation } from 'react-i18next';
import { useSessionStore } from '@/connection/store';
import { notify } from '@/feedback/store';
import { useLanguage } from '@/i18n/useLanguage';
import { saveFileDialog } from '@/ipc/dialogs';
import { useCommandRun } from '@/ipc/useCommandRun';
import { exportShareReport } from './commands';
import { useShareMapStore } from './share-map-store';
import { buildShareReport } from './share-report';

function connectedServer() {
  const { phase } = useSessionStore.getState();
  return phase.kind === 'connected'
    ? { profileName: phase.session.profileName, baseUrl: phase.session.baseUrl }
    : { profileName: '', baseUrl: '' };
}

/**
 * The permission report of the loaded map: the groups' members first (a resolution
 * already under way is not waited for), then where to save it, then the file.
 * A cancelled dialog ends it without a word.
 */
export function useShareMapExport() {
  const { t } = useTranslation();
  const language = useLanguage();
  const command = useCommandRun();

  const run = () =>
    command.run(async () => {
      await useShareMapStore.getState().resolve();
      const { map, membersByGroup, loadedAt } = useShareMapStore.getState();
      if (!map) return;
      // The file carries the day of the load in UTC, whatever the local date.
      const date = (loadedAt ?? new Date().toISOString()).slice(0, 10);
      const path = await saveFileDialog({ defaultPath: `${t('shareMap.reportFileName')}-${date}.xlsx` });
      if (path === null) return;
      const report = buildShareReport({
        map,
        membersByGroup,
        loadedAt,
        server: connectedServer(),
        locale: language,
        t,
      });
      await exportShareReport(path, report);
      notify(t('feedback.downloadedTo', { path }));
    });

  return { running: command.busy, error: command.error, run };
}
