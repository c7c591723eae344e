import { useEffect, useState } from 'react';
import { useLinksStore } from './links-store';
import type { LinkOrderBy, LinkRow } from './types';

/** What the links view shows: the store's page, and the link waiting for its revoke confirmation. */
export function useLinksView() {
  const store = useLinksStore();
  const [revokeTarget, setRevokeTarget] = useState<LinkRow | null>(null);

  useEffect(() => {
    const { loadPage, page } = useLinksStore.getState();
    void loadPage(page);
  }, []);

  const chooseOrder = (value: string) => {
    const orderBy = value === '' ? null : (value as LinkOrderBy);
    void store.setOrder(orderBy, orderBy === null ? null : (store.direction ?? 'desc'));
  };

  return {
    store,
    pages: Math.max(1, Math.ceil(store.count / store.perPage)),
    chooseOrder,
    revokeTarget,
    setRevokeTarget,
  };
}
