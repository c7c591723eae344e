import { useCommandRead } from '@/ipc/useCommandRead';
import { dashboardOverview } from './commands';
import type { DashboardOverview } from './types';

export interface Overview {
  overview: DashboardOverview | null;
  overviewError: string | null;
  retry: () => void;
}

/** The server's figures, loaded when the page is created and again on "Try again". */
export function useOverview(): Overview {
  // A failure keeps the figures that loaded before it.
  const { data, error, reload } = useCommandRead(dashboardOverview, [], { keepOnFailure: true });
  return { overview: data, overviewError: error, retry: () => void reload() };
}
