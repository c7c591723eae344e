import { useCallback, useEffect, useRef, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { emptyUserAccess } from './access';
import { listUserAccess } from './commands';
import type { UserAccess } from './types';

export interface UserAccessState {
  data: UserAccess;
  loading: boolean;
  error: string | null;
  reload: () => Promise<void>;
}

/** A user's access, read on mount and for every new email; the old data stays while a reload runs. */
export function useUserAccess(email: string): UserAccessState {
  const [data, setData] = useState<UserAccess>(emptyUserAccess);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const tickets = useRef(requestTickets()).current;

  const reload = useCallback(async () => {
    const ticket = tickets.take();
    setLoading(true);
    setError(null);
    try {
      const access = await listUserAccess(email);
      if (tickets.isCurrent(ticket)) setData(access);
    } catch (failure) {
      if (!tickets.isCurrent(ticket)) return;
      setData(emptyUserAccess);
      setError(errorMessage(failure));
    } finally {
      if (tickets.isCurrent(ticket)) setLoading(false);
    }
  }, [email, tickets]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { data, loading, error, reload };
}
