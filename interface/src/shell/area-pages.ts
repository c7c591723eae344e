import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

// Any page at all: each keeps its own props, which the lazy form passes on as they are.
type Page = ComponentType<any>;

/**
 * A page built into its area's own chunk and fetched when its tab first opens,
 * so the start-up bundle does not grow with the areas. Pages loaded from the same
 * module share one chunk.
 */
function areaPage<M extends Record<K, Page>, K extends keyof M & string>(
  load: () => Promise<M>,
  name: K,
): LazyExoticComponent<M[K]> {
  return lazy(async () => ({ default: (await load())[name] }));
}

// One line per page; a new area adds its own.
export const ServerOverviewPage = areaPage(() => import('@/dashboard/ServerOverviewPage'), 'ServerOverviewPage');
export const UsersPage = areaPage(() => import('@/users/UsersPage'), 'UsersPage');
export const GroupsPage = areaPage(() => import('@/groups/pages'), 'GroupsPage');
export const GroupDetail = areaPage(() => import('@/groups/pages'), 'GroupDetail');
export const LibrariesPage = areaPage(() => import('@/libraries/LibrariesPage'), 'LibrariesPage');
export const SharesPage = areaPage(() => import('@/sharing/SharesPage'), 'SharesPage');
export const SystemLibraryPage = areaPage(() => import('@/contents/SystemLibraryPage'), 'SystemLibraryPage');
export const NasPage = areaPage(() => import('@/nas/NasPage'), 'NasPage');
