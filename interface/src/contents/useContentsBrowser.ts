import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { chooseSaveTarget, deleteDirent, downloadDirentTo, listLibraryContents } from './commands';
import { childPath } from './paths';
import type { ContentsAccess, ContentsEntry, LibraryContents } from './types';

export interface ContentsBrowserOptions {
  repoId: string;
  access: ContentsAccess;
  onBusyChange: (busy: boolean) => void;
  onDirChange?: (folder: string) => void;
  reloadSignal?: unknown;
}

interface PendingDelete {
  entry: ContentsEntry;
  folder: string;
}

/**
 * The browser's state: the folder asked for, the last listing, its paging and the pending delete.
 * Listings and deletes share one ticket, so only the newest of them may write; downloads take none.
 */
export function useContentsBrowser({
  repoId,
  access,
  onBusyChange,
  onDirChange,
  reloadSignal,
}: ContentsBrowserOptions) {
  const { t } = useTranslation();
  const [requested, setRequested] = useState('/');
  const [contents, setContents] = useState<LibraryContents | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [page, setPage] = useState(1);
  const [pendingDelete, setPendingDelete] = useState<PendingDelete | null>(null);
  const tickets = useRef(requestTickets()).current;
  const seenSignal = useRef(reloadSignal);

  const shown = contents ? contents.parentDir : requested;
  const browsable = access === 'allowed' || access === 'unknown';

  const list = useCallback(
    async (folder: string) => {
      if (!browsable) return;
      const mine = tickets.take();
      setLoading(true);
      setError(null);
      try {
        const listed = await listLibraryContents(repoId, folder);
        if (tickets.isCurrent(mine)) {
          setContents(listed);
          setPage(1);
        }
      } catch (failure) {
        if (tickets.isCurrent(mine)) {
          setError(errorMessage(failure));
          setContents(null);
        }
      } finally {
        if (tickets.isCurrent(mine)) setLoading(false);
      }
    },
    // `access` too: a change of it lists the folder again.
    [repoId, access, browsable],
  );

  useEffect(() => {
    void list(requested);
  }, [list, requested]);

  useEffect(() => {
    if (reloadSignal === undefined || Object.is(reloadSignal, seenSignal.current)) return;
    seenSignal.current = reloadSignal;
    void list(requested);
    // Only a new signal lists again; the folder's own changes list through the effect above.
  }, [reloadSignal]);

  useEffect(() => {
    onDirChange?.(shown);
  }, [shown, onDirChange]);

  useEffect(() => {
    setPendingDelete(null);
  }, [shown]);

  const busyAction = async (action: () => Promise<void>) => {
    onBusyChange(true);
    setError(null);
    try {
      await action();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      onBusyChange(false);
    }
  };

  const confirmDelete = () => {
    const pending = pendingDelete;
    setPendingDelete(null);
    if (!pending || pending.folder !== shown) return;
    void busyAction(async () => {
      const mine = tickets.take();
      try {
        const after = await deleteDirent(repoId, childPath(shown, pending.entry.name), shown);
        if (!tickets.isCurrent(mine)) return;
        setContents(after);
        setPage(1);
        notify(t('feedback.fileDeleted', { name: pending.entry.name }));
      } finally {
        // A listing this delete overtook never clears its loading: the newest request does.
        if (tickets.isCurrent(mine)) setLoading(false);
      }
    });
  };

  const download = (entry: ContentsEntry) =>
    void busyAction(async () => {
      const target = await chooseSaveTarget(entry.name);
      if (!target) return;
      await downloadDirentTo(repoId, childPath(shown, entry.name), target);
      notify(t('feedback.downloadedTo', { path: target }));
    });

  return {
    shown,
    contents,
    loading,
    error,
    page,
    setPage,
    pendingDelete,
    open: setRequested,
    askDelete: (entry: ContentsEntry) => setPendingDelete({ entry, folder: shown }),
    cancelDelete: () => setPendingDelete(null),
    confirmDelete,
    download,
  };
}
