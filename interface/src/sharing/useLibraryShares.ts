import { useState } from 'react';
import { useCommandRead } from '@/ipc/useCommandRead';
import { listLibraryShares } from './commands';

/**
 * A library's direct shares as the panel shows them: both halves with their own
 * failures, the panel's error, and which group rows are unfolded. Only the newest
 * read writes; `reload` always reaches the newest reader, also from an undo that
 * runs after the library changed.
 */
export function useLibraryShares(repoId: string) {
  // A change's refusal stands on the read's own line, which the next read clears.
  const read = useCommandRead(() => listLibraryShares(repoId), [repoId]);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());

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
    error: read.error,
    setError: read.showError,
    reload: read.reload,
    expanded,
    toggle,
  };
}

export type LibrarySharesState = ReturnType<typeof useLibraryShares>;
