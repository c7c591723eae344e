import { useCallback, useEffect, useRef, useState } from 'react';
import type { CommandError } from '@/ipc/errors';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { listLibraryShares } from './commands';
import type { ShareEntry } from './types';

/**
 * A library's direct shares as the panel shows them: both halves with their own
 * failures, the panel's error, and which group rows are unfolded. Only the newest
 * read writes; `reload` always reaches the newest reader, also from an undo that
 * runs after the library changed.
 */
export function useLibraryShares(repoId: string) {
  const [users, setUsers] = useState<ShareEntry[]>([]);
  const [groups, setGroups] = useState<ShareEntry[]>([]);
  const [usersError, setUsersError] = useState<CommandError | null>(null);
  const [groupsError, setGroupsError] = useState<CommandError | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const [tickets] = useState(requestTickets);

  const load = useCallback(async () => {
    const ticket = tickets.take();
    setLoading(true);
    setError(null);
    try {
      const shares = await listLibraryShares(repoId);
      if (!tickets.isCurrent(ticket)) return;
      setUsers(shares.users);
      setGroups(shares.groups);
      setUsersError(shares.usersError);
      setGroupsError(shares.groupsError);
    } catch (failure) {
      if (!tickets.isCurrent(ticket)) return;
      setUsers([]);
      setGroups([]);
      setUsersError(null);
      setGroupsError(null);
      setError(errorMessage(failure));
    }
    setLoading(false);
  }, [repoId, tickets]);

  useEffect(() => {
    void load();
  }, [load]);

  const newestLoad = useRef(load);
  newestLoad.current = load;
  const reload = useCallback(() => newestLoad.current(), []);

  const toggle = (key: string) =>
    setExpanded((before) => {
      const next = new Set(before);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  return { users, groups, usersError, groupsError, loading, error, setError, reload, expanded, toggle };
}

export type LibrarySharesState = ReturnType<typeof useLibraryShares>;
