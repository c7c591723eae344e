import { useEffect, useRef, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { dashboardSeries, setProfileStatsRange } from './commands';
import type { DashboardSeries } from './types';

export const STATS_RANGE_CHOICES = [7, 30, 90] as const;

export interface Statistics {
  range: number;
  series: DashboardSeries | null;
  loadError: string | null;
  saveFailed: boolean;
  choose: (days: number) => void;
}

/**
 * The section's range and its series. Loads and saves are numbered: only the
 * newest of each may write, so a slow answer for a former range never shows.
 */
export function useStatistics(initialRangeDays: number, onRangeSaved?: (days: number) => void): Statistics {
  const [range, setRange] = useState(initialRangeDays);
  const [series, setSeries] = useState<DashboardSeries | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveFailed, setSaveFailed] = useState(false);
  const latestLoad = useRef(0);
  const latestSave = useRef(0);
  const shownInitial = useRef(initialRangeDays);

  // The stored range may arrive after the section was first shown.
  useEffect(() => {
    if (initialRangeDays === shownInitial.current) return;
    shownInitial.current = initialRangeDays;
    setRange(initialRangeDays);
  }, [initialRangeDays]);

  useEffect(() => {
    const ticket = ++latestLoad.current;
    dashboardSeries(range).then(
      (reply) => {
        if (ticket !== latestLoad.current) return;
        setSeries(reply);
        setLoadError(null);
      },
      (failure) => {
        if (ticket !== latestLoad.current) return;
        setSeries(null);
        setLoadError(errorMessage(failure));
      },
    );
  }, [range]);

  // The answers go nowhere once the section is gone.
  useEffect(
    () => () => {
      latestLoad.current += 1;
      latestSave.current += 1;
    },
    [],
  );

  const choose = (days: number) => {
    setRange(days);
    setSaveFailed(false);
    const ticket = ++latestSave.current;
    setProfileStatsRange(days).then(
      () => {
        if (ticket === latestSave.current) onRangeSaved?.(days);
      },
      () => {
        if (ticket === latestSave.current) setSaveFailed(true);
      },
    );
  };

  return { range, series, loadError, saveFailed, choose };
}
