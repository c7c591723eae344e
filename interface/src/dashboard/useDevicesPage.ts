import { useState } from 'react';
import { useCommandRead } from '@/ipc/useCommandRead';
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
  // The rows of the page before stay on screen until the new reply replaces them, and a failed page
  // keeps the last page that loaded.
  const devices = useCommandRead(() => dashboardDevices(page), [page], { keepOnFailure: true });

  return {
    page,
    devicesPage: devices.data,
    devicesError: devices.error,
    previous: () => setPage((current) => Math.max(1, current - 1)),
    next: () => setPage((current) => current + 1),
  };
}
