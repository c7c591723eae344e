import { useEffect, useState } from 'react';
import type { ListPage, PagedSource } from './list-page';
import { requestTickets } from './request-tickets';

export interface PagedRows<T> {
  rows: T[];
  loading: boolean;
  error: string | null;
  /** The list (not a search) has rows beyond those loaded. */
  moreOnServer: boolean;
}

/**
 * A picker's rows: the pages of the full list while the query is blank (page 1 replaces, later pages
 * append), the search's answer otherwise. Only the newest request may write; a failure empties the rows
 * and shows as `errorText` words it.
 */
export function usePagedSearch<T>(
  query: string,
  page: number,
  source: PagedSource<T>,
  errorText: (failure: unknown) => string,
): PagedRows<T> {
  const [rows, setRows] = useState<T[]>([]);
  const [more, setMore] = useState<{ total?: number; hasNextPage?: boolean }>({});
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [tickets] = useState(requestTickets);
  const trimmed = query.trim();

  useEffect(() => {
    const ticket = tickets.take();
    setLoading(true);
    setError(null);
    const reply: Promise<ListPage<T> & { append: boolean }> =
      trimmed === ''
        ? source.page(page).then((list) => ({ ...list, append: page > 1 }))
        : source.search(trimmed).then((found) => ({ rows: found, total: found.length, append: false }));
    reply.then(
      (result) => {
        if (!tickets.isCurrent(ticket)) return;
        setRows((previous) => (result.append ? [...previous, ...result.rows] : result.rows));
        setMore({ total: result.total, hasNextPage: result.hasNextPage });
        setLoading(false);
      },
      (failure: unknown) => {
        if (!tickets.isCurrent(ticket)) return;
        setRows([]);
        setError(errorText(failure));
        setLoading(false);
      },
    );
    return () => {
      tickets.take();
    };
    // The source is the caller's fixed pair of commands; only the text and the page start a request.
  }, [query, page]);

  const listMore = more.hasNextPage ?? (more.total !== undefined && rows.length < more.total);
  return { rows, loading, error, moreOnServer: trimmed === '' && listMore };
}
