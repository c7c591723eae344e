import { useTranslation } from 'react-i18next';
import { useLanguage } from '@/i18n/useLanguage';
import { errorMessage } from '@/ipc/errors';
import { formatBytes, formatCount, formatGigabytes } from '@/lib/format';
import { LineChart } from './LineChart';
import { SeriesCard } from './SeriesCard';
import { StackedBarChart } from './StackedBarChart';
import type { DashboardSeries, SeriesOutcome, TrafficPoint } from './types';

/** Series colours by position, through the design tokens. */
export const SERIES_COLOURS = ['var(--brand-corporate)', 'var(--brand-sky)', 'var(--brand-emerald)'] as const;
const [first, second, third] = SERIES_COLOURS;

const dateLabel = (datetime: string) => datetime.slice(0, 10);
const allZero = (values: readonly number[]) => values.every((value) => value === 0);
const upload = (p: TrafficPoint) => p.webUp + p.syncUp + p.linkUp;
const download = (p: TrafficPoint) => p.webDown + p.syncDown + p.linkDown;

const seriesError = (outcome: SeriesOutcome<unknown> | undefined) =>
  outcome?.error ? errorMessage(outcome.error) : null;

/** The four series; without a reply every card reads as empty. */
export function StatisticsCards({ series }: { series: DashboardSeries | null }) {
  const { t } = useTranslation();
  const language = useLanguage();
  const plain = (value: number) => String(value);
  const gigabytes = (value: number) => formatGigabytes(value, language);
  const bytes = (value: number) => formatBytes(value, language);

  const storage = series?.storage.data ?? [];
  const users = series?.activeUsers.data ?? [];
  const operations = series?.fileOperations.data ?? [];
  const traffic = series?.traffic.data ?? [];

  const visited = operations.reduce((sum, point) => sum + point.visited, 0);
  const operationsTitle =
    operations.length > 0
      ? `${t('dashboard.fileOperations')} · ${t('dashboard.visited')}: ${formatCount(visited, language)}`
      : t('dashboard.fileOperations');

  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <SeriesCard
        title={t('dashboard.storageGrowth')}
        isEmpty={allZero(storage.map((p) => p.totalStorage))}
        error={seriesError(series?.storage)}
        table={{
          head: [t('dashboard.date'), t('dashboard.storage')],
          rows: storage.map((p) => [dateLabel(p.datetime), gigabytes(p.totalStorage)]),
        }}
      >
        <LineChart
          labels={storage.map((p) => dateLabel(p.datetime))}
          values={storage.map((p) => p.totalStorage)}
          color={first}
          baseline="fit"
          formatValue={gigabytes}
        />
      </SeriesCard>
      <SeriesCard
        title={t('dashboard.activeUsers')}
        isEmpty={allZero(users.map((p) => p.count))}
        error={seriesError(series?.activeUsers)}
        table={{
          head: [t('dashboard.date'), t('dashboard.value')],
          rows: users.map((p) => [dateLabel(p.datetime), plain(p.count)]),
        }}
      >
        <LineChart
          labels={users.map((p) => dateLabel(p.datetime))}
          values={users.map((p) => p.count)}
          color={first}
          formatValue={plain}
        />
      </SeriesCard>
      <SeriesCard
        title={operationsTitle}
        legend={[
          { label: t('dashboard.added'), color: first },
          { label: t('dashboard.modified'), color: second },
          { label: t('dashboard.deleted'), color: third },
        ]}
        isEmpty={allZero(operations.flatMap((p) => [p.added, p.modified, p.deleted]))}
        error={seriesError(series?.fileOperations)}
        table={{
          head: [t('dashboard.date'), t('dashboard.added'), t('dashboard.modified'), t('dashboard.deleted')],
          rows: operations.map((p) => [dateLabel(p.datetime), plain(p.added), plain(p.modified), plain(p.deleted)]),
        }}
      >
        <StackedBarChart
          labels={operations.map((p) => dateLabel(p.datetime))}
          series={[
            { label: t('dashboard.added'), color: first, values: operations.map((p) => p.added) },
            { label: t('dashboard.modified'), color: second, values: operations.map((p) => p.modified) },
            { label: t('dashboard.deleted'), color: third, values: operations.map((p) => p.deleted) },
          ]}
          formatValue={plain}
        />
      </SeriesCard>
      <SeriesCard
        title={t('dashboard.traffic')}
        legend={[
          { label: t('dashboard.upload'), color: first },
          { label: t('dashboard.download'), color: second },
        ]}
        isEmpty={allZero(traffic.flatMap((p) => [upload(p), download(p)]))}
        error={seriesError(series?.traffic)}
        table={{
          head: [t('dashboard.date'), t('dashboard.upload'), t('dashboard.download')],
          rows: traffic.map((p) => [dateLabel(p.datetime), bytes(upload(p)), bytes(download(p))]),
        }}
      >
        <StackedBarChart
          labels={traffic.map((p) => dateLabel(p.datetime))}
          series={[
            { label: t('dashboard.upload'), color: first, values: traffic.map(upload) },
            { label: t('dashboard.download'), color: second, values: traffic.map(download) },
          ]}
          formatValue={bytes}
          extraTooltip={(i) => {
            const p = traffic[i];
            if (!p) return null;
            return (
              <div className="mt-1 text-muted-foreground">
                {`web ${bytes(p.webUp + p.webDown)} · sync ${bytes(p.syncUp + p.syncDown)} · link ${bytes(p.linkUp + p.linkDown)}`}
              </div>
            );
          }}
        />
      </SeriesCard>
    </div>
  );
}
