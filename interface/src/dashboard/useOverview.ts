import { useCallback, useEffect, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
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
  const [tickets] = useState(requestTickets);

  const load = useCallback(() => {
    const ticket = tickets.take();
    setOverviewError(null);
    dashboardOverview().then(
      (reply) => {
        if (tickets.isCurrent(ticket)) setOverview(reply);
      },
      (failure) => {
        if (tickets.isCurrent(ticket)) setOverviewError(errorMessage(failure));
      },
    );
  }, []);

  useEffect(() => {
    load();
    return () => {
      tickets.take();
    };
  }, [load]);

  return { overview, overviewError, retry: load };
}
