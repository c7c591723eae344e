import { useEffect, useRef, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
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
  const latest = useRef(0);

  useEffect(() => {
    const ticket = ++latest.current;
    setDevicesError(null);
    dashboardDevices(page).then(
      (reply) => {
        if (ticket === latest.current) setDevicesPage(reply);
      },
      (failure) => {
        if (ticket === latest.current) setDevicesError(errorMessage(failure));
      },
    );
    return () => {
      latest.current += 1;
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
