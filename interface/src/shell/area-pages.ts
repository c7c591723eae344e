import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { loadLibrarySections, loadOverviewSections, loadUserSections } from './hosted-sections';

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

/** A page's module together with the other areas' sections it hosts, in place before it draws. */
async function withSections<M>(page: Promise<M>, sections: Promise<void>): Promise<M> {
  const [loaded] = await Promise.all([page, sections]);
  return loaded;
}

// One line per page; a new area adds its own.
export const ServerOverviewPage = areaPage(
  () => withSections(import('@/dashboard/ServerOverviewPage'), loadOverviewSections()),
  'ServerOverviewPage',
);
export const UsersPage = areaPage(() => withSections(import('@/users/UsersPage'), loadUserSections()), 'UsersPage');
export const GroupsPage = areaPage(() => import('@/groups/pages'), 'GroupsPage');
export const GroupDetail = areaPage(() => import('@/groups/pages'), 'GroupDetail');
export const LibrariesPage = areaPage(
  () => withSections(import('@/libraries/LibrariesPage'), loadLibrarySections()),
  'LibrariesPage',
);
export const SharesPage = areaPage(() => import('@/sharing/SharesPage'), 'SharesPage');
export const SystemLibraryPage = areaPage(() => import('@/contents/SystemLibraryPage'), 'SystemLibraryPage');
export const NasPage = areaPage(() => import('@/nas/NasPage'), 'NasPage');
