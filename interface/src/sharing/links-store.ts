import { errorMessage } from '@/ipc/errors';
import { linksListPage } from '@/lib/list-page';
import { createListStore, listFeed, listStart, pagedActions, type ListData, type PagedActions } from '@/lib/list-store';
import { listLinks } from './commands';
import type { LinkKind, LinkOrderBy, LinkRow, SortDirection } from './types';

export const LINKS_PAGE_SIZE = 25;

interface LinksData extends ListData {
  kind: LinkKind;
  links: LinkRow[];
  /** The server's total of links of this kind. */
  count: number;
  orderBy: LinkOrderBy | null;
  /** Null exactly when `orderBy` is null. */
  direction: SortDirection | null;
  /** The row whose details are open. */
  openToken: string | null;
}

interface LinksActions extends PagedActions {
  setOpenToken: (token: string | null) => void;
  setKind: (kind: LinkKind) => Promise<void>;
  setOrder: (orderBy: LinkOrderBy | null, direction: SortDirection | null) => Promise<void>;
}

const initial: LinksData = {
  kind: 'share',
  links: [],
  count: 0,
  orderBy: null,
  direction: null,
  openToken: null,
  ...listStart(LINKS_PAGE_SIZE),
};

const linksOf = ({ kind, orderBy, direction }: LinksData) =>
  listFeed<LinkRow, LinksData>(
    {
      page: (page) => listLinks(kind, page, LINKS_PAGE_SIZE, orderBy, direction).then(linksListPage),
    },
    (list) => ({ links: list.rows, count: list.total ?? 0 }),
  );

export const useLinksStore = createListStore<LinksData, LinksActions>(
  // A failed reload empties the list, so it steps back like an emptied page.
  { initial, feed: linksOf, errorText: errorMessage, failedReload: 'stepBack' },
  (list, set) => ({
    ...pagedActions(list),
    setOpenToken: (token) => set({ openToken: token }),
    setKind: async (kind) => {
      set({ kind, links: [], count: 0, openToken: null });
      await list.loadPage(1);
    },
    setOrder: async (orderBy, direction) => {
      set({ orderBy, direction, openToken: null });
      await list.loadPage(1);
    },
  }),
);

/** What a row's expiry shows: the server's expired flag wins over the date. */
export type LinkExpiry = { kind: 'expired' } | { kind: 'never' } | { kind: 'at'; date: string };

export function linkExpiry(link: Pick<LinkRow, 'isExpired' | 'expireDate'>): LinkExpiry {
  if (link.isExpired) return { kind: 'expired' };
  if (link.expireDate === null) return { kind: 'never' };
  return { kind: 'at', date: link.expireDate };
}
