// Test support: the records the NAS commands answer with.
import type { NasConnectionDto, NasConnectionInputDto, NasEntryDto, NasListingDto, NasStatusDto } from './types';

export const settings: NasConnectionInputDto = {
  tailscaleHost: 'nas.tail1234.ts.net',
  port: 5001,
  username: 'backup',
  remotePath: '/backup',
  showRootLabel: false,
};

export const storedConnection = (change: Partial<NasConnectionDto> = {}): NasConnectionDto => ({
  ...settings,
  enabled: true,
  ...change,
});

export const nasStatus = (change: Partial<NasStatusDto> = {}): NasStatusDto => ({
  connection: storedConnection(),
  hasPassword: true,
  connected: false,
  ...change,
});

export const noConnection: NasStatusDto = { connection: null, hasPassword: false, connected: false };

export const folder = (path: string): NasEntryDto => ({
  name: path.split('/').at(-1)!,
  path,
  isDir: true,
  size: null,
  modified: null,
});

export const file = (path: string, size = 1200): NasEntryDto => ({
  name: path.split('/').at(-1)!,
  path,
  isDir: false,
  size,
  modified: '2026-03-04T10:20:00+00:00',
});

export const listing = (path: string, entries: NasEntryDto[], total = entries.length, offset = 0): NasListingDto => ({
  path,
  total,
  offset,
  entries,
});
