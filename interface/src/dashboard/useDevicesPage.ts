import { useEffect, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { dashboardDevices } from './commands';
import type { DevicesPage } from './types';

export interface DevicesPaging {
  page: number;
  devicesPage: DevicesPage | null;
  devicesError: string | null;
  previous: () => void;
  next: () => void;
}

/**
 * One page of the server's devices at a time, from page 1. The card trusts its
 * own page number; a failed page keeps the last page that loaded, and only the
 * newest request may write.
 */
export function useDevicesPage(): DevicesPaging {
  const [page, setPage] = useState(1);
  const [devicesPage, setDevicesPage] = useState<DevicesPage | null>(null);
  const [devicesError, setDevicesError] = useState<string | null>(null);
  const [tickets] = useState(requestTickets);

  useEffect(() => {
    const ticket = tickets.take();
    setDevicesError(null);
    dashboardDevices(page).then(
      (reply) => {
        if (tickets.isCurrent(ticket)) setDevicesPage(reply);
      },
      (failure) => {
        if (tickets.isCurrent(ticket)) setDevicesError(errorMessage(failure));
      },
    );
    return () => {
      tickets.take();
    };
  }, [page]);

  return {
    page,
    devicesPage,
    devicesError,
    previous: () => setPage((current) => Math.max(1, current - 1)),
    next: () => setPage((current) => current + 1),
  };
}
