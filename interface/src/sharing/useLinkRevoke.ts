import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
import { revokeLink } from './commands';
import { useLinksStore } from './links-store';
import type { LinkRow } from './types';

/** Revokes one link; on success the list comes back, is read again, and then says so. */
export function useLinkRevoke(onRevoked: () => void) {
  const { t } = useTranslation();
  const revocation = useCommandRun();
  const revoke = (link: LinkRow) =>
    revocation.run(async () => {
      await revokeLink(useLinksStore.getState().kind, link.token);
      onRevoked();
      useLinksStore.getState().setOpenToken(null);
      await useLinksStore.getState().refresh();
      notify(t('feedback.linkRevoked'));
    });
  return { ...revocation, revoke };
}
