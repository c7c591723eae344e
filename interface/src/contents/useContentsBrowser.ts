import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { useCommandRead } from '@/ipc/useCommandRead';
import { markFocus, returnFocus } from '@/lib/focus-return';
import { chooseSaveTarget, deleteDirent, downloadDirentTo, listLibraryContents } from './commands';
import { childPath } from './paths';
import type { ContentsAccess, ContentsEntry } from './types';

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
 * Listings and deletes share the listing's ticket, so only the newest of them may write; downloads take none.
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
  const [page, setPage] = useState(1);
  const [pendingDelete, setPendingDelete] = useState<PendingDelete | null>(null);
  const seenSignal = useRef(reloadSignal);
  const browsable = access === 'allowed' || access === 'unknown';

  // A delete answers with the listing shown next, so it writes under the listing's own ticket; a
  // failed download stands on the listing's line until the next listing starts.
  // `access` is among the arguments: a change of it lists the folder again.
  const listing = useCommandRead(() => listLibraryContents(repoId, requested), [repoId, access, requested], {
    enabled: browsable,
    onData: () => setPage(1),
  });
  const contents = listing.data;
  const shown = contents ? contents.parentDir : requested;

  useEffect(() => {
    if (reloadSignal === undefined || Object.is(reloadSignal, seenSignal.current)) return;
    seenSignal.current = reloadSignal;
    void listing.reload();
    // Only a new signal lists again; the folder's own changes list through the listing's arguments.
  }, [reloadSignal]);

  useEffect(() => {
    onDirChange?.(shown);
  }, [shown, onDirChange]);

  useEffect(() => {
    setPendingDelete(null);
  }, [shown]);

  const busyAction = async (action: () => Promise<void>) => {
    onBusyChange(true);
    listing.showError(null);
    try {
      await action();
    } catch (failure) {
      listing.showError(errorMessage(failure));
    } finally {
      onBusyChange(false);
    }
  };

  const confirmDelete = () => {
    const pending = pendingDelete;
    setPendingDelete(null);
    if (!pending || pending.folder !== shown) return;
    void busyAction(async () => {
      // A newer listing drops the delete's answer, but its failure still shows.
      const landed = await listing.write(() => deleteDirent(repoId, childPath(shown, pending.entry.name), shown), {
        showOvertakenFailure: true,
      });
      if (landed) notify(t('feedback.fileDeleted', { name: pending.entry.name }));
    });
  };

  const download = (entry: ContentsEntry) => {
    // The Download keeps the focus while the save dialog is open and the file comes, its row's
    // buttons refusing presses meanwhile; should the rows be drawn anew by then, the way back finds
    // it again, saved, cancelled or failed.
    const started = markFocus();
    void busyAction(async () => {
      const target = await chooseSaveTarget(entry.name);
      if (!target) return;
      await downloadDirentTo(repoId, childPath(shown, entry.name), target);
      notify(t('feedback.downloadedTo', { path: target }));
    }).finally(() => returnFocus(started));
  };

  return {
    shown,
    contents,
    loading: listing.loading,
    error: listing.error,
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
