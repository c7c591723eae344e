import { invoke } from '@/ipc/bridge';
import type { NasConnectionInputDto, NasConnectResultDto, NasListingDto, NasListQueryDto, NasStatusDto } from './types';

// A password or code left out travels as null: the native side then uses the stored password.

export const nasStatus = () => invoke<NasStatusDto>('nas_status', {});

export const saveNasConnection = (input: NasConnectionInputDto, password: string | null) =>
  invoke<NasStatusDto>('save_nas_connection', { input, password });

export const deleteNasConnection = () => invoke<NasStatusDto>('delete_nas_connection', {});

export const setNasEnabled = (enabled: boolean) => invoke<NasStatusDto>('set_nas_enabled', { enabled });

export const testNasConnection = (input: NasConnectionInputDto, password: string | null, otp: string | null) =>
  invoke<NasConnectResultDto>('test_nas_connection', { input, password, otp });

export const nasConnect = (password: string | null, otp: string | null) =>
  invoke<NasConnectResultDto>('nas_connect', { password, otp });

export const nasDisconnect = () => invoke<null>('nas_disconnect', {});

export const listNasDir = (query: NasListQueryDto) => invoke<NasListingDto>('list_nas_dir', { query });

export const createNasFolder = (query: NasListQueryDto, name: string) =>
  invoke<NasListingDto>('create_nas_folder', { query, name });

export const renameNasEntry = (query: NasListQueryDto, path: string, newName: string) =>
  invoke<NasListingDto>('rename_nas_entry', { query, path, newName });

export const deleteNasEntries = (query: NasListQueryDto, paths: string[]) =>
  invoke<NasListingDto>('delete_nas_entries', { query, paths });

export const moveNasEntries = (query: NasListQueryDto, paths: string[], destination: string) =>
  invoke<NasListingDto>('move_nas_entries', { query, paths, destination });

export const uploadNasFile = (query: NasListQueryDto, localPath: string) =>
  invoke<NasListingDto>('upload_nas_file', { query, localPath });

export const downloadNasFile = (path: string, targetPath: string) =>
  invoke<null>('download_nas_file', { path, targetPath });
