import type { CommandError } from '@/ipc/errors';

/** The server's headline figures; a count the server did not report is null. */
export interface DashboardOverview {
  usersCount: number | null;
  activeUsersCount: number | null;
  reposCount: number | null;
  totalFilesCount: number | null;
  groupsCount: number | null;
  totalStorage: number | null;
  totalDevicesCount: number | null;
  currentConnectedDevicesCount: number | null;
  isPro: boolean;
  withLicense: boolean;
  licenseExpiration: string;
  licenseMaxusers: number | null;
  licenseTo: string;
}

export interface StoragePoint {
  datetime: string;
  totalStorage: number;
}

export interface ActiveUsersPoint {
  datetime: string;
  count: number;
}

export interface FileOpsPoint {
  datetime: string;
  added: number;
  visited: number;
  deleted: number;
  modified: number;
}

export interface TrafficPoint {
  datetime: string;
  webUp: number;
  webDown: number;
  syncUp: number;
  syncDown: number;
  linkUp: number;
  linkDown: number;
}

/** One series: its points, or its own failure, whole as a failed command's. */
export type SeriesOutcome<Point> = { data: Point[]; error: null } | { data: null; error: CommandError };

export interface DashboardSeries {
  storage: SeriesOutcome<StoragePoint>;
  activeUsers: SeriesOutcome<ActiveUsersPoint>;
  fileOperations: SeriesOutcome<FileOpsPoint>;
  traffic: SeriesOutcome<TrafficPoint>;
}

export interface DeviceRow {
  deviceName: string;
  platform: string;
  clientVersion: string;
  user: string;
  userName: string;
  /** The server's own text, not read as a date. */
  lastAccessed: string | null;
  lastLoginIp: string;
  isDesktopClient: boolean;
}

export interface DevicesPage {
  devices: DeviceRow[];
  hasNextPage: boolean;
  currentPage: number;
}
