import { useCallback, useEffect, useMemo, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import * as commands from '../commands';
import type { NasListingDto, NasListQueryDto, NasSortColumn } from '../types';
import { emptyNasSelection, pruneNasSelection, type NasSelection } from './selection';

export const NAS_PAGE_SIZE = 100;

/**
 * The browser's view and its requests. Loads and actions share one counter: a
 * reply is applied only while no newer request has started, so the newest wins.
 * Loading is cleared by the newest request alone; busy by whichever action ends.
 */
export function useNasBrowser() {
  const [folder, setFolder] = useState('');
  const [offset, setOffset] = useState(0);
  const [sortBy, setSortBy] = useState<NasSortColumn>('name');
  const [descending, setDescending] = useState(false);
  const [listing, setListing] = useState<NasListingDto | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [selection, setSelection] = useState<NasSelection>(emptyNasSelection);
  const [tickets] = useState(requestTickets);

  const query = useMemo<NasListQueryDto>(
    () => ({ path: folder, offset, limit: NAS_PAGE_SIZE, sortBy, sortDirection: descending ? 'desc' : 'asc' }),
    [folder, offset, sortBy, descending],
  );

  const show = useCallback((next: NasListingDto) => {
    setListing(next);
    setSelection((current) =>
      pruneNasSelection(
        current,
        next.entries.map((entry) => entry.path),
      ),
    );
  }, []);

  const load = useCallback(
    async (asked: NasListQueryDto) => {
      const request = tickets.take();
      setLoading(true);
      setError(null);
      try {
        const next = await commands.listNasDir(asked);
        if (tickets.isCurrent(request)) show(next);
      } catch (failure) {
        if (!tickets.isCurrent(request)) return;
        setError(errorMessage(failure));
        setListing(null);
      } finally {
        if (tickets.isCurrent(request)) setLoading(false);
      }
    },
    [show, tickets],
  );

  useEffect(() => {
    void load(query);
  }, [load, query]);

  /** Runs a change; a failure keeps the listing and the selection on screen. */
  const run = useCallback(
    async (action: (query: NasListQueryDto) => Promise<NasListingDto>) => {
      const request = tickets.take();
      setBusy(true);
      setError(null);
      try {
        const next = await action(query);
        if (tickets.isCurrent(request)) show(next);
      } catch (failure) {
        if (tickets.isCurrent(request)) setError(errorMessage(failure));
      } finally {
        setBusy(false);
        if (tickets.isCurrent(request)) setLoading(false);
      }
    },
    [query, show, tickets],
  );

  const goTo = useCallback((path: string) => {
    setFolder(path);
    setOffset(0);
    setSelection(emptyNasSelection);
  }, []);

  const sort = useCallback(
    (column: NasSortColumn) => {
      if (column === sortBy) setDescending((current) => !current);
      else {
        setSortBy(column);
        setDescending(false);
      }
      setOffset(0);
    },
    [sortBy],
  );

  const entries = listing?.entries ?? [];
  const total = listing?.total ?? 0;
  return {
    query,
    folder,
    /** The listed folder once a listing shows, else the one asked for. */
    currentFolder: listing?.path ?? folder,
    sortBy,
    descending,
    listing,
    entries,
    loading,
    error,
    busy,
    selection,
    setSelection,
    selectedEntries: entries.filter((entry) => selection.paths.has(entry.path)),
    total,
    page: Math.floor(offset / NAS_PAGE_SIZE) + 1,
    pages: Math.max(1, Math.ceil(total / NAS_PAGE_SIZE)),
    goTo,
    sort,
    previousPage: () => setOffset((current) => Math.max(0, current - NAS_PAGE_SIZE)),
    nextPage: () => setOffset((current) => current + NAS_PAGE_SIZE),
    refresh: () => load(query),
    run,
  };
}

export type NasBrowserState = ReturnType<typeof useNasBrowser>;
