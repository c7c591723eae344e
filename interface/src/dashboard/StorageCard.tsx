import { HardDrive } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { IconTile, brandTileClasses } from '@/components/ui/icon-tile';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { capacityUsage, formatGigabytes } from '@/lib/format';

export interface StorageCardProps {
  usedBytes: number | null;
  capacityBytes: number | null;
}

/** The server's used storage, and how full the disk is against the connection's configured capacity. */
export function StorageCard({ usedBytes, capacityBytes }: StorageCardProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const usage = usedBytes === null ? null : capacityUsage(usedBytes, capacityBytes);
  return (
    <Card>
      <CardContent className="space-y-3 p-6">
        <div className="flex items-center gap-3">
          <IconTile size="md" className={brandTileClasses}>
            <HardDrive aria-hidden="true" />
          </IconTile>
          <div className="min-w-0">
            <div className="text-[11px] font-semibold uppercase tracking-[0.05em] text-muted-foreground">
              {t('dashboard.storage')}
            </div>
            <div className="truncate font-mono text-2xl font-bold tabular-nums">
              {usedBytes === null ? t('dashboard.unknown') : formatGigabytes(usedBytes, language)}
            </div>
          </div>
        </div>
        {usage === null || capacityBytes === null ? (
          <p className="text-xs text-muted-foreground">{t('dashboard.capacityUnset')}</p>
        ) : (
          <div className="space-y-1">
            <div
              role="progressbar"
              aria-label={t('dashboard.storage')}
              aria-valuenow={Math.round(usage.rawPercent)}
              aria-valuemin={0}
              aria-valuemax={100}
              className="h-1.5 w-full overflow-hidden rounded-full bg-muted"
            >
              <div
                className={cn('h-full rounded-full', usage.overCapacity ? 'bg-status-error' : 'bg-brand-corporate')}
                style={{ width: `${usage.percent}%` }}
              />
            </div>
            <p
              className={cn('text-xs tabular-nums', usage.overCapacity ? 'text-status-error' : 'text-muted-foreground')}
            >
              {usage.overCapacity
                ? t('dashboard.overCapacity', { percent: Math.round(usage.rawPercent) })
                : `${Math.round(usage.rawPercent)}% · ${t('dashboard.capacityOf', { total: formatGigabytes(capacityBytes, language) })}`}
            </p>
          </div>
        )}
      </CardContent>
    </Card>
  );
}
