import { useCallback, useMemo, useState } from 'react';
import { useCommandRead } from '@/ipc/useCommandRead';
import * as commands from '../commands';
import type { NasListingDto, NasListQueryDto, NasSortColumn } from '../types';
import { emptyNasSelection, pruneNasSelection, type NasSelection } from './selection';

export const NAS_PAGE_SIZE = 100;

/**
 * The browser's view and its requests. Loads and actions share one ticket: a
 * reply is applied only while no newer request has started, so the newest wins.
 * Loading is cleared by the newest request alone; busy by whichever action ends.
 */
export function useNasBrowser() {
  const [folder, setFolder] = useState('');
  const [offset, setOffset] = useState(0);
  const [sortBy, setSortBy] = useState<NasSortColumn>('name');
  const [descending, setDescending] = useState(false);
  const [busy, setBusy] = useState(false);
  const [selection, setSelection] = useState<NasSelection>(emptyNasSelection);

  const query = useMemo<NasListQueryDto>(
    () => ({ path: folder, offset, limit: NAS_PAGE_SIZE, sortBy, sortDirection: descending ? 'desc' : 'asc' }),
    [folder, offset, sortBy, descending],
  );

  // A change answers with the listing shown next, so it writes under the listing's own ticket.
  const {
    data: listing,
    loading,
    error,
    reload,
    write,
  } = useCommandRead(() => commands.listNasDir(query), [query], {
    onData: (next) =>
      setSelection((current) =>
        pruneNasSelection(
          current,
          next.entries.map((entry) => entry.path),
        ),
      ),
  });

  /**
   * Runs a change; a failure keeps the listing and the selection on screen. A change started from the
   * rows of a folder being left, that fails, lists the folder the query names: the rows shown and the
   * toolbar's target stay one folder.
   */
  const run = useCallback(
    async (action: (query: NasListQueryDto) => Promise<NasListingDto>) => {
      setBusy(true);
      await write(() => action(query));
      setBusy(false);
    },
    [query, write],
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
    refresh: reload,
    run,
  };
}

export type NasBrowserState = ReturnType<typeof useNasBrowser>;
