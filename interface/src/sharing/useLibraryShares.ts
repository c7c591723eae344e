import { useCallback, useEffect, useState } from 'react';
import { useCommandRead } from '@/ipc/useCommandRead';
import { listLibraryShares } from './commands';

/**
 * A library's direct shares as the panel shows them: both halves with their own
 * failures, the panel's error, and which group rows are unfolded. Only the newest
 * read writes; `reload` always reaches the newest reader, also from an undo that
 * runs after the library changed.
 */
export function useLibraryShares(repoId: string) {
  const read = useCommandRead(() => listLibraryShares(repoId), [repoId]);
  // A change's refusal shares the panel's error line with the read's; the next read clears it.
  const [changeError, setChangeError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  useEffect(() => setChangeError(null), [repoId]);
  const readAgain = read.reload;
  const reload = useCallback(() => {
    setChangeError(null);
    return readAgain();
  }, [readAgain]);

  const toggle = (key: string) =>
    setExpanded((before) => {
      const next = new Set(before);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  const shares = read.data;
  return {
    users: shares?.users ?? [],
    groups: shares?.groups ?? [],
    usersError: shares?.usersError ?? null,
    groupsError: shares?.groupsError ?? null,
    loading: read.loading,
    error: changeError ?? read.error,
    setError: setChangeError,
    reload,
    expanded,
    toggle,
  };
}

export type LibrarySharesState = ReturnType<typeof useLibraryShares>;
