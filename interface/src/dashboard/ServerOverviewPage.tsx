import { useRef } from 'react';
import { BadgeCheck, FileText, Library, ScrollText, Server, Smartphone, Users, UsersRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { StatCard } from '@/components/ui/stat-card';
import type { ConnectedSession } from '@/connection/types';
import { useLanguage } from '@/i18n/useLanguage';
import { markFocus, returnFocus } from '@/lib/focus-return';
import { formatCount } from '@/lib/format';
import { CapabilitiesCard } from './CapabilitiesCard';
import { DevicesCard } from './DevicesCard';
import { overviewSections } from './overview-sections';
import { StatisticsSection } from './StatisticsSection';
import { StorageCard } from './StorageCard';
import type { DashboardOverview } from './types';
import { useOverview } from './useOverview';

export interface ServerOverviewPageProps {
  session: ConnectedSession;
  diskCapacityBytes: number | null;
  statsRangeDays: number;
  /** Told of each stored range choice, so the shell's copy follows it. */
  onStatsRangeSaved?: (days: number) => void;
}

const icon = 'size-5';

function licenseValue(overview: DashboardOverview | null, none: string, unknown: string): string {
  if (!overview?.withLicense) return none;
  return overview.licenseTo === '' ? unknown : overview.licenseTo;
}

/** The server tab: what the server runs, its figures, statistics, devices and capabilities. */
export function ServerOverviewPage({
  session,
  diskCapacityBytes,
  statsRangeDays,
  onStatsRangeSaved,
}: ServerOverviewPageProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const { overview, overviewError, retry } = useOverview();
  const RunLog = overviewSections.runLog;
  const unknown = t('dashboard.unknown');
  const count = (value: number | null | undefined) =>
    value === null || value === undefined ? unknown : formatCount(value, language);

  // The button goes with the failure it offered to retry; the focus goes on to the figures that came.
  const figures = useRef<HTMLDivElement>(null);
  const retryHere = () => {
    const mark = markFocus();
    retry();
    returnFocus(mark, () => figures.current);
  };

  return (
    <div className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-3">
        <StatCard icon={<Server className={icon} />} label={t('session.version')} value={session.serverVersion} />
        <StatCard
          icon={<BadgeCheck className={icon} />}
          label={t('session.edition')}
          value={session.edition.toUpperCase()}
        />
        <StatCard
          icon={<ScrollText className={icon} />}
          label={t('dashboard.license')}
          value={licenseValue(overview, t('dashboard.noLicense'), unknown)}
        />
      </div>
      {overviewError === null ? (
        <>
          <div ref={figures} className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
            <StatCard
              icon={<Users className={icon} />}
              label={t('dashboard.users')}
              value={overview ? `${count(overview.activeUsersCount)} / ${count(overview.usersCount)}` : unknown}
            />
            <StatCard
              icon={<Library className={icon} />}
              label={t('dashboard.libraries')}
              value={count(overview?.reposCount)}
            />
            <StatCard
              icon={<FileText className={icon} />}
              label={t('dashboard.files')}
              value={count(overview?.totalFilesCount)}
            />
            <StatCard
              icon={<UsersRound className={icon} />}
              label={t('dashboard.groups')}
              value={count(overview?.groupsCount)}
            />
          </div>
          <div className="grid gap-4 lg:grid-cols-2">
            <StorageCard usedBytes={overview?.totalStorage ?? null} capacityBytes={diskCapacityBytes} />
            <StatCard
              icon={<Smartphone className={icon} />}
              label={t('dashboard.devices')}
              value={count(overview?.totalDevicesCount)}
              hint={
                overview
                  ? t('dashboard.devicesConnected', { connected: count(overview.currentConnectedDevicesCount) })
                  : undefined
              }
            />
          </div>
        </>
      ) : (
        <Card>
          <CardContent className="flex items-center justify-between gap-4 p-6">
            <div className="min-w-0">
              <p className="font-medium text-destructive">{t('dashboard.loadFailed')}</p>
              <p className="text-sm text-muted-foreground">{overviewError}</p>
            </div>
            <Button type="button" variant="outline" onClick={retryHere}>
              {t('dashboard.retry')}
            </Button>
          </CardContent>
        </Card>
      )}
      <StatisticsSection initialRangeDays={statsRangeDays} onRangeSaved={onStatsRangeSaved} />
      <DevicesCard />
      {RunLog !== null && <RunLog />}
      <CapabilitiesCard features={session.features} />
    </div>
  );
}
