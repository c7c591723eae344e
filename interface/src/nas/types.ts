/** The settings as the form sends them; cleaned and checked by the native side. */
export interface NasConnectionInputDto {
  tailscaleHost: string;
  port: number;
  username: string;
  remotePath: string;
  showRootLabel: boolean;
}

/** The stored settings. */
export interface NasConnectionDto {
  tailscaleHost: string;
  port: number;
  username: string;
  remotePath: string;
  enabled: boolean;
  showRootLabel: boolean;
}

/** The answer of every settings command. */
export interface NasStatusDto {
  connection: NasConnectionDto | null;
  hasPassword: boolean;
  connected: boolean;
}

/** The answer of a sign-in or a settings test. */
export interface NasConnectResultDto {
  status: 'connected' | 'needsOtp';
}

export type NasSortColumn = 'name' | 'size' | 'modified';

/** Which folder, page and order a file command lists; paths are relative to the configured root. */
export interface NasListQueryDto {
  path: string;
  offset: number;
  limit: number;
  sortBy: NasSortColumn;
  sortDirection: 'asc' | 'desc';
}

export interface NasEntryDto {
  name: string;
  path: string;
  isDir: boolean;
  size: number | null;
  modified: string | null;
}

export interface NasListingDto {
  path: string;
  total: number;
  offset: number;
  entries: NasEntryDto[];
}

export type NasPhase =
  | { kind: 'idle' }
  | { kind: 'connecting' }
  | { kind: 'needsOtp'; error?: string }
  | { kind: 'connected' }
  | { kind: 'error'; message: string };

export type NasTestPhase =
  { kind: 'idle' } | { kind: 'running' } | { kind: 'needsOtp' } | { kind: 'ok' } | { kind: 'failed'; message: string };
