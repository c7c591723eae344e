import { useTranslation } from 'react-i18next';
import { InlineError } from '@/components/ui/inline-error';
import { SegmentedSwitch } from '@/components/ui/segmented-switch';
import { StatisticsCards } from './StatisticsCards';
import { STATS_RANGE_CHOICES, useStatistics } from './useStatistics';

export interface StatisticsSectionProps {
  initialRangeDays: number;
  /** Told of each choice once it is stored, so a later visit starts from it. */
  onRangeSaved?: (days: number) => void;
}

export function StatisticsSection({ initialRangeDays, onRangeSaved }: StatisticsSectionProps) {
  const { t } = useTranslation();
  const { range, series, loadError, saveFailed, choose } = useStatistics(initialRangeDays, onRangeSaved);
  return (
    <section aria-labelledby="dashboard-statistics" className="space-y-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <h2
          id="dashboard-statistics"
          className="text-[11px] font-semibold uppercase tracking-[0.05em] text-muted-foreground"
        >
          {t('dashboard.statistics')}
        </h2>
        <div className="flex flex-col items-end gap-1">
          <SegmentedSwitch
            label={t('dashboard.statistics')}
            size="small"
            options={STATS_RANGE_CHOICES.map((days) => ({ value: days, label: t('dashboard.rangeDays', { days }) }))}
            value={range}
            onChange={choose}
          />
          {saveFailed && <p className="text-xs text-muted-foreground">{t('dashboard.rangeSaveFailed')}</p>}
        </div>
      </div>
      {loadError !== null && <InlineError form="box" message={`${t('dashboard.seriesError')} ${loadError}`} />}
      <StatisticsCards series={series} />
    </section>
  );
}
