import type { ListPage, PagedSource } from '@/lib/list-page';
import { useCommandRead } from './useCommandRead';

export interface PagedRows<T> {
  rows: T[];
  loading: boolean;
  error: string | null;
  /** The list (not a search) has rows beyond those loaded. */
  moreOnServer: boolean;
  /** Asks for the next page; after a failed page, for that page again, to follow the rows read before it. */
  loadMore: () => void;
}

/**
 * A picker's rows: the pages of the full list while the query is blank (page 1 replaces, later pages
 * append), the search's answer otherwise. Only the newest request may write. A failure empties the rows
 * on screen but keeps the reads before it, with what they said of the server's list, so that the failed
 * page can be asked for again; `nextPage` moves the caller's page on.
 */
export function usePagedSearch<T>(
  query: string,
  page: number,
  source: PagedSource<T>,
  nextPage: () => void,
): PagedRows<T> {
  const trimmed = query.trim();
  const appending = trimmed === '' && page > 1;
  const { data, loading, error, reload } = useCommandRead<ListPage<T>>(
    () => (trimmed === '' ? source.page(page) : source.search(trimmed).then((rows) => ({ rows }))),
    // The source is the caller's fixed pair of commands; only the text and the page start a request.
    [query, page],
    {
      merge: (shown, reply) => (appending ? { ...reply, rows: [...(shown?.rows ?? []), ...reply.rows] } : reply),
      keepOnFailure: true,
    },
  );

  const read = data?.rows ?? [];
  const listMore = data?.hasNextPage ?? (data?.total !== undefined && read.length < data.total);
  return {
    rows: error === null ? read : [],
    loading,
    error,
    moreOnServer: trimmed === '' && listMore,
    loadMore: error === null ? nextPage : () => void reload(),
  };
}
