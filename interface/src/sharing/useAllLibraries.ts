import { useEffect, useRef, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { listAllLibraries } from '@/libraries/commands';
import type { LibraryDto } from '@/libraries/types';

export interface AllLibrariesState {
  libraries: LibraryDto[];
  truncated: boolean;
  loading: boolean;
  error: string | null;
}

const idle: AllLibrariesState = { libraries: [], truncated: false, loading: false, error: null };

/** Every library of the server while enabled, read afresh at each switch-on; switching off abandons a load. */
export function useAllLibraries(enabled: boolean): AllLibrariesState {
  const [state, setState] = useState<AllLibrariesState>(idle);
  const tickets = useRef(requestTickets()).current;

  useEffect(() => {
    const ticket = tickets.take();
    if (!enabled) {
      setState(idle);
      return;
    }
    setState({ ...idle, loading: true });
    listAllLibraries().then(
      (all) => {
        if (tickets.isCurrent(ticket)) setState({ ...all, loading: false, error: null });
      },
      (failure) => {
        if (tickets.isCurrent(ticket)) setState({ ...idle, error: errorMessage(failure) });
      },
    );
  }, [enabled, tickets]);

  return state;
}
