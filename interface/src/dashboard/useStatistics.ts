import { useEffect, useRef, useState } from 'react';
import { useCommandRead } from '@/ipc/useCommandRead';
import { requestTickets } from '@/lib/request-tickets';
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
  const [saveFailed, setSaveFailed] = useState(false);
  const [saveTickets] = useState(requestTickets);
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

  // A save's answer goes nowhere once the section is gone.
  useEffect(
    () => () => {
      saveTickets.take();
    },
    [],
  );

  const choose = (days: number) => {
    setRange(days);
    setSaveFailed(false);
    const ticket = saveTickets.take();
    setProfileStatsRange(days).then(
      () => {
        if (saveTickets.isCurrent(ticket)) onRangeSaved?.(days);
      },
      () => {
        if (saveTickets.isCurrent(ticket)) setSaveFailed(true);
      },
    );
  };

  return { range, series: load.data, loadError: load.error, saveFailed, choose };
}
