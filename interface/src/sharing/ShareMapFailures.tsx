import { useTranslation } from 'react-i18next';
import { errorMessage } from '@/ipc/errors';
import { failureHalfText } from './share-report';
import { failedLibraryCount } from './share-map-model';
import type { ShareMapFailure } from './types';

const LISTED_FAILURES = 20;

/** The libraries whose shares could not be read: the first ones listed, the rest counted. */
export function ShareMapFailures({ failures }: { failures: readonly ShareMapFailure[] }) {
  const { t } = useTranslation();
  const beyond = failures.length - LISTED_FAILURES;
  return (
    <div
      role="alert"
      className="rounded-md border border-status-error bg-status-error-bg px-4 py-3 text-sm text-status-error"
    >
      <p className="font-medium">{t('shareMap.failures', { count: failedLibraryCount(failures) })}</p>
      <ul className="mt-1 list-disc space-y-0.5 pl-5">
        {failures.slice(0, LISTED_FAILURES).map((failure, index) => (
          <li key={`${failure.repoId}:${failure.shareType}:${index}`}>
            {failure.repoName} — {failureHalfText(failure, t)} ({errorMessage(failure.error)})
          </li>
        ))}
      </ul>
      {beyond > 0 && <p className="mt-1">{t('shareMap.failuresMore', { count: beyond })}</p>}
    </div>
  );
}
