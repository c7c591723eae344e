import type { ConnectedSession } from '@/connection/types';

export interface ServerOverviewPageProps {
  session: ConnectedSession;
  diskCapacityBytes: number | null;
  statsRangeDays: number;
}

export function ServerOverviewPage(_props: ServerOverviewPageProps) {
  return null;
}
