import { useEffect, useRef, useState } from 'react';
import { useCommandRead } from '@/ipc/useCommandRead';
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
 * The section's range and its series. Loads and saves each go through a read of their own, so only the
 * newest of each may write: a slow answer for a former range never shows, and a former save is not told.
 */
export function useStatistics(initialRangeDays: number, onRangeSaved?: (days: number) => void): Statistics {
  const [range, setRange] = useState(initialRangeDays);
  // Every choice is saved, the shown range chosen again too: each is a value of its own.
  const [chosen, setChosen] = useState<{ days: number } | null>(null);
  const shownInitial = useRef(initialRangeDays);

  // The stored range may arrive after the section was first shown.
  useEffect(() => {
    if (initialRangeDays === shownInitial.current) return;
    shownInitial.current = initialRangeDays;
    setRange(initialRangeDays);
  }, [initialRangeDays]);

  // Nothing is cleared when a load starts: the cards keep the former series, and a failure its line,
  // until the answer comes.
  const load = useCommandRead(() => dashboardSeries(range), [range], { keepErrorWhileReading: true });

  // A save's answer goes nowhere once the section is gone, and its failure shows until the next choice.
  const save = useCommandRead(() => setProfileStatsRange(chosen!.days), [chosen], {
    enabled: chosen !== null,
    onData: () => {
      if (chosen) onRangeSaved?.(chosen.days);
    },
  });

  const choose = (days: number) => {
    setRange(days);
    setChosen({ days });
  };

  return { range, series: load.data, loadError: load.error, saveFailed: save.error !== null, choose };
}
