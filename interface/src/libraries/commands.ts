import { invoke } from '@/ipc/bridge';
import { steppedListPage, walkPages } from '@/lib/list-page';
import type {
  AllPages,
  LibraryDto,
  LibraryListDto,
  LibraryOrder,
  LibraryStatus,
  TrashLibraryDto,
  TrashListDto,
} from './types';

export const listLibraries = (page: number, perPage: number, orderBy: LibraryOrder | null) =>
  invoke<LibraryListDto>('list_libraries', { page, perPage, orderBy });
export const searchLibrariesByName = (query: string) => invoke<LibraryDto[]>('search_libraries_by_name', { query });
export const searchLibrariesByOwner = (owner: string) => invoke<LibraryDto[]>('search_libraries_by_owner', { owner });

export const renameLibrary = (repoId: string, newName: string) =>
  invoke<LibraryDto>('rename_library', { repoId, newName });
export const setLibraryStatus = (repoId: string, status: LibraryStatus) =>
  invoke<LibraryDto>('set_library_status', { repoId, status });
export const transferLibrary = (repoId: string, newOwner: string, reshare: boolean) =>
  invoke<LibraryDto>('transfer_library', { repoId, newOwner, reshare });
export const deleteLibrary = (repoId: string) => invoke<null>('delete_library', { repoId });

export const listTrashLibraries = (page: number, perPage: number) =>
  invoke<TrashListDto>('list_trash_libraries', { page, perPage });
export const restoreLibrary = (repoId: string) => invoke<null>('restore_library', { repoId });
export const purgeLibrary = (repoId: string) => invoke<null>('purge_library', { repoId });
export const emptyLibraryTrash = () => invoke<null>('empty_library_trash', {});

/** A walk over one of the library lists, in the shape its readers take. */
async function walkLibraries<T>(
  read: (page: number, perPage: number) => Promise<{ libraries: T[]; hasNextPage: boolean; currentPage: number }>,
): Promise<AllPages<T>> {
  const { rows, truncated } = await walkPages((page, perPage) =>
    read(page, perPage).then(steppedListPage('libraries')),
  );
  return { libraries: rows, truncated };
}

/** Every library of the server, in the server's order. */
export const listAllLibraries = (): Promise<AllPages<LibraryDto>> =>
  walkLibraries((page, perPage) => listLibraries(page, perPage, null));

/** Every library in the trash, read the same way (the trash list reports no total). */
export const listAllTrashLibraries = (): Promise<AllPages<TrashLibraryDto>> => walkLibraries(listTrashLibraries);
