import { useGroupsStore } from '@/groups/store';
import { useLibrariesStore } from '@/libraries/store';
import { useLinksStore } from '@/sharing/links-store';
import { useShareMapStore } from '@/sharing/share-map-store';
import { useUsersStore } from '@/users/store';

/** Returns the session-bound area stores to their start, in a fixed order; the NAS store stays. */
export function resetAreaStores(): void {
  useUsersStore.getState().reset();
  useGroupsStore.getState().reset();
  useLibrariesStore.getState().reset();
  useLinksStore.getState().reset();
  useShareMapStore.getState().reset();
}
