import { useUploadStore } from '@/contents/store';
import { useGroupsStore } from '@/groups/store';
import { useLibrariesStore } from '@/libraries/store';
import { useLinksStore } from '@/sharing/links-store';
import { useShareMapStore } from '@/sharing/share-map-store';
import { useUsersStore } from '@/users/store';

/**
 * The stores that hold what one Seafile session read or started, reset in this order when the
 * session is left, so nothing of it shows in the next one (the upload store's reset also voids a
 * run still sending files). Every other store stays: the NAS store and its live NAS session belong
 * to no Seafile session, the update store to the program, and the notifications are cleared by the
 * session store itself once the session is closed.
 */
const sessionStores = [
  useUsersStore,
  useGroupsStore,
  useLibrariesStore,
  useLinksStore,
  useShareMapStore,
  useUploadStore,
];

export function resetSessionStores(): void {
  for (const store of sessionStores) store.getState().reset();
}
