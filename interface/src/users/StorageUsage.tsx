import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import { capacityUsage, formatGigabytes } from '@/lib/format';
import { storageTone, type StorageTone } from './quota';
import type { UserDto } from './types';

const barColours: Record<StorageTone, string> = {
  brand: 'bg-brand-corporate',
  warning: 'bg-status-warning',
  error: 'bg-status-error',
};

/** Used storage in decimal gigabytes, then the share of the individual quota as a bar. */
export function StorageUsage({ user, language }: { user: UserDto; language: string }) {
  const { t } = useTranslation();
  const usage = capacityUsage(user.quotaUsage, user.quotaTotal);
  return (
    <div className="min-w-0">
      <div className="font-mono text-sm tabular-nums">{formatGigabytes(user.quotaUsage, language)}</div>
      {usage === null || user.quotaTotal === null ? (
        <div className="whitespace-nowrap text-xs text-muted-foreground">{t('users.quotaNotSet')}</div>
      ) : (
        // The bar stands beside its figures, on the line of "Quota not set", so that a row with a quota
        // is as tall as one without.
        <div className="flex items-center gap-2">
          <div
            role="progressbar"
            aria-label={t('users.colStorage')}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(usage.rawPercent)}
            className="h-1.5 w-12 shrink-0 overflow-hidden rounded-full bg-muted"
          >
            <div
              className={cn('h-full rounded-full', barColours[storageTone(usage.rawPercent)])}
              style={{ width: `${usage.percent}%` }}
            />
          </div>
          <div className="whitespace-nowrap text-xs tabular-nums text-muted-foreground">
            {Math.round(usage.rawPercent)}% · {formatGigabytes(user.quotaTotal, language)}
          </div>
        </div>
      )}
    </div>
  );
}
