import { useEffect, useState } from 'react';
import { requestTickets } from '@/lib/request-tickets';
import { countGroupLibraries, listGroupMembers } from './commands';

export const GROUP_COUNT_WORKERS = 4;

export interface GroupCount {
  status: 'loading' | 'ready' | 'failed';
  members: number | null;
  libraries: number | null;
}

export type GroupCounts = ReadonlyMap<number, GroupCount>;

const LOADING: GroupCount = { status: 'loading', members: null, libraries: null };
const FAILED: GroupCount = { status: 'failed', members: null, libraries: null };

async function countOne(groupId: number): Promise<GroupCount> {
  // Both requests settle before the worker moves on, so no more than two per worker are ever in flight.
  const [members, libraries] = await Promise.allSettled([
    listGroupMembers(groupId, 1, 1),
    countGroupLibraries(groupId),
  ]);
  if (members.status === 'rejected' || libraries.status === 'rejected') return FAILED;
  return { status: 'ready', members: members.value.totalCount, libraries: libraries.value };
}

/**
 * Member and library counts of the listed groups, a few groups at a time. Every
 * new id list or switch starts a generation; replies of older ones are dropped.
 */
export function useGroupCounts(groupIds: readonly number[], enabled: boolean): GroupCounts {
  const [counts, setCounts] = useState<GroupCounts>(() => new Map());
  const [tickets] = useState(requestTickets);

  useEffect(() => {
    const mine = tickets.take();
    const current = () => tickets.isCurrent(mine);

    if (!enabled || groupIds.length === 0) {
      setCounts(new Map());
      return;
    }
    setCounts(new Map(groupIds.map((id) => [id, LOADING])));

    let cursor = 0;
    const work = async () => {
      while (cursor < groupIds.length && current()) {
        const id = groupIds[cursor] as number;
        cursor += 1;
        const entry = await countOne(id);
        if (current()) setCounts((previous) => new Map(previous).set(id, entry));
      }
    };
    for (let worker = 0; worker < Math.min(GROUP_COUNT_WORKERS, groupIds.length); worker += 1) void work();

    // Leaving (or the next generation) stops the workers after the request they are on.
    return () => {
      tickets.take();
    };
  }, [groupIds, enabled, tickets]);

  return counts;
}
