// Test support: replies of the dashboard's commands.
import type { DashboardSeries, DevicesPage, DeviceRow } from './types';

const day = (i: number) => `2024-05-0${i + 1}T00:00:00+01:00`;

/** A reply with `points` days in every series. */
export function seriesReply(points = 3): DashboardSeries {
  const days = Array.from({ length: points }, (_, i) => i);
  return {
    storage: { data: days.map((i) => ({ datetime: day(i), totalStorage: (i + 1) * 1e9 })), error: null },
    activeUsers: { data: days.map((i) => ({ datetime: day(i), count: i * 2 })), error: null },
    fileOperations: {
      data: days.map((i) => ({ datetime: day(i), added: i + 1, visited: 400, deleted: 0, modified: 1 })),
      error: null,
    },
    traffic: {
      data: days.map((i) => ({
        datetime: day(i),
        webUp: 1000 * (i + 1),
        webDown: 500,
        syncUp: 0,
        syncDown: 0,
        linkUp: 0,
        linkDown: 0,
      })),
      error: null,
    },
  };
}

export const device = (name: string, change: Partial<DeviceRow> = {}): DeviceRow => ({
  deviceName: name,
  platform: 'linux',
  clientVersion: '9.0.1',
  user: `${name}@x.test`,
  userName: '',
  lastAccessed: '2024-03-05T10:11:12+00:00',
  lastLoginIp: '',
  isDesktopClient: true,
  ...change,
});

export const devicesPage = (devices: DeviceRow[], hasNextPage: boolean, currentPage = 1): DevicesPage => ({
  devices,
  hasNextPage,
  currentPage,
});
