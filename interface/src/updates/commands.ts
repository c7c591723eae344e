import { Channel, invoke } from '@/ipc/bridge';

/** What the shell's check gives for a newer release. */
export interface UpdateHandle {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body?: string | null;
  rawJson: unknown;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: string; data?: unknown };

export const programVersion = () => invoke<string>('plugin:app|version');

export const checkForUpdate = () => invoke<UpdateHandle | null>('plugin:updater|check', {});

/** Gives the resource number of the downloaded package. */
export function downloadUpdate(rid: number, onEvent: (event: DownloadEvent) => void): Promise<number> {
  return invoke<number>('plugin:updater|download', { onEvent: new Channel<DownloadEvent>(onEvent), rid });
}

export const installUpdate = (updateRid: number, bytesRid: number) =>
  invoke<null>('plugin:updater|install', { updateRid, bytesRid });

export const restartProgram = () => invoke<null>('plugin:process|restart');
