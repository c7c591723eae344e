import type { ListPage, PagedSource } from '@/lib/list-page';
import { useCommandRead } from './useCommandRead';

export interface PagedRows<T> {
  rows: T[];
  loading: boolean;
  error: string | null;
  /** The list (not a search) has rows beyond those loaded. */
  moreOnServer: boolean;
}

/**
 * A picker's rows: the pages of the full list while the query is blank (page 1 replaces, later pages
 * append), the search's answer otherwise. Only the newest request may write; a failure empties the rows.
 */
export function usePagedSearch<T>(query: string, page: number, source: PagedSource<T>): PagedRows<T> {
  const trimmed = query.trim();
  const appending = trimmed === '' && page > 1;
  const { data, loading, error } = useCommandRead<ListPage<T>>(
    () => (trimmed === '' ? source.page(page) : source.search(trimmed).then((rows) => ({ rows }))),
    // The source is the caller's fixed pair of commands; only the text and the page start a request.
    [query, page],
    { merge: (shown, reply) => (appending ? { ...reply, rows: [...(shown?.rows ?? []), ...reply.rows] } : reply) },
  );

  const rows = data?.rows ?? [];
  const listMore = data?.hasNextPage ?? (data?.total !== undefined && rows.length < data.total);
  return { rows, loading, error, moreOnServer: trimmed === '' && listMore };
}
