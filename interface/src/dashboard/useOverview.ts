import { useCallback, useEffect, useRef, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { dashboardOverview } from './commands';
import type { DashboardOverview } from './types';

export interface Overview {
  overview: DashboardOverview | null;
  overviewError: string | null;
  retry: () => void;
}

/** The server's figures, loaded when the page is created and again on "Try again". */
export function useOverview(): Overview {
  const [overview, setOverview] = useState<DashboardOverview | null>(null);
  const [overviewError, setOverviewError] = useState<string | null>(null);
  const latest = useRef(0);

  const load = useCallback(() => {
    const ticket = ++latest.current;
    setOverviewError(null);
    dashboardOverview().then(
      (reply) => {
        if (ticket === latest.current) setOverview(reply);
      },
      (failure) => {
        if (ticket === latest.current) setOverviewError(errorMessage(failure));
      },
    );
  }, []);

  useEffect(() => {
    load();
    return () => {
      latest.current += 1;
    };
  }, [load]);

  return { overview, overviewError, retry: load };
}
