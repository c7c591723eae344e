import { invoke } from '@/ipc/bridge';
import type { LibraryContents, SystemLibrary, Uploaded } from './types';

export const listLibraryContents = (repoId: string, parentDir: string) =>
  invoke<LibraryContents>('list_library_contents', { repoId, parentDir });
export const deleteDirent = (repoId: string, path: string, parentDir: string) =>
  invoke<LibraryContents>('delete_dirent', { repoId, path, parentDir });
export const downloadDirentTo = (repoId: string, path: string, targetPath: string) =>
  invoke<null>('download_dirent_to', { repoId, path, targetPath });

export const libraryHistoryLimit = (repoId: string) => invoke<number>('library_history_limit', { repoId });
export const setLibraryHistoryLimit = (repoId: string, keepDays: number) =>
  invoke<number>('set_library_history_limit', { repoId, keepDays });

export const fetchSystemLibrary = () => invoke<SystemLibrary>('system_library', {});
export const uploadToSystemLibrary = (localPath: string, parentDir: string) =>
  invoke<Uploaded>('upload_to_system_library', { localPath, parentDir });

/** The save-file dialog: the chosen path, or null when cancelled. */
export const chooseSaveTarget = (defaultPath: string) =>
  invoke<string | null>('plugin:dialog|save', { options: { defaultPath } });
/** The open-file dialog for several files: null when cancelled, else one path or a list. */
export const chooseFiles = () =>
  invoke<string | string[] | null>('plugin:dialog|open', { options: { multiple: true } });
