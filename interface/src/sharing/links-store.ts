import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { listLinks } from './commands';
import type { LinkKind, LinkOrderBy, LinkRow, SortDirection } from './types';

export const LINKS_PER_PAGE = 25;

interface LinksData {
  kind: LinkKind;
  links: LinkRow[];
  /** The server's total of links of this kind. */
  count: number;
  page: number;
  perPage: number;
  orderBy: LinkOrderBy | null;
  /** Null exactly when `orderBy` is null. */
  direction: SortDirection | null;
  /** The row whose details are open. */
  openToken: string | null;
  loading: boolean;
  error: string | null;
}

interface LinksState extends LinksData {
  reset: () => void;
  setOpenToken: (token: string | null) => void;
  loadPage: (page: number) => Promise<void>;
  setKind: (kind: LinkKind) => Promise<void>;
  setOrder: (orderBy: LinkOrderBy | null, direction: SortDirection | null) => Promise<void>;
  refresh: () => Promise<void>;
}

const initial: LinksData = {
  kind: 'share',
  links: [],
  count: 0,
  page: 1,
  perPage: LINKS_PER_PAGE,
  orderBy: null,
  direction: null,
  openToken: null,
  loading: false,
  error: null,
};

// One counter for the whole interface: a newer request or a reset voids every older reply.
const tickets = requestTickets();

export const useLinksStore = create<LinksState>()((set, get) => ({
  ...initial,

  reset: () => {
    tickets.take();
    set(initial);
  },

  setOpenToken: (token) => set({ openToken: token }),

  loadPage: async (page) => {
    const ticket = tickets.take();
    const { kind, orderBy, direction, perPage } = get();
    set({ loading: true, error: null });
    try {
      const reply = await listLinks(kind, page, perPage, orderBy, direction);
      if (tickets.isCurrent(ticket)) set({ links: reply.links, count: reply.count, page, loading: false });
    } catch (failure) {
      if (tickets.isCurrent(ticket)) set({ links: [], count: 0, loading: false, error: errorMessage(failure) });
    }
  },

  setKind: async (kind) => {
    set({ kind, links: [], count: 0, openToken: null });
    await get().loadPage(1);
  },

  setOrder: async (orderBy, direction) => {
    set({ orderBy, direction, openToken: null });
    await get().loadPage(1);
  },

  refresh: async () => {
    const { page, kind } = get();
    await get().loadPage(page);
    const now = get();
    if (now.kind !== kind || now.page !== page) return;
    if (page > 1 && now.links.length === 0) await get().loadPage(page - 1);
  },
}));

/** What a row's expiry shows: the server's expired flag wins over the date. */
export type LinkExpiry = { kind: 'expired' } | { kind: 'never' } | { kind: 'at'; date: string };

export function linkExpiry(link: Pick<LinkRow, 'isExpired' | 'expireDate'>): LinkExpiry {
  if (link.isExpired) return { kind: 'expired' };
  if (link.expireDate === null) return { kind: 'never' };
  return { kind: 'at', date: link.expireDate };
}
