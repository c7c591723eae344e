import { useCommandRead } from '@/ipc/useCommandRead';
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

const NONE: GroupCounts = new Map();

/**
 * Member and library counts of the listed groups, a few groups at a time, each shown as it comes.
 * A new id list or switch starts a new read; replies of an older one are dropped, and its workers
 * start no further request.
 */
export function useGroupCounts(groupIds: readonly number[], enabled: boolean): GroupCounts {
  const counts = useCommandRead<GroupCounts>(
    async (show) => {
      const found = new Map(groupIds.map((id) => [id, LOADING]));
      show(new Map(found));
      let cursor = 0;
      const work = async () => {
        while (cursor < groupIds.length) {
          const id = groupIds[cursor] as number;
          cursor += 1;
          found.set(id, await countOne(id));
          // Overtaken: stop after the request this worker was on.
          if (!show(new Map(found))) return;
        }
      };
      const workers = Math.min(GROUP_COUNT_WORKERS, groupIds.length);
      await Promise.all(Array.from({ length: workers }, work));
      return found;
    },
    [groupIds],
    { enabled: enabled && groupIds.length > 0 },
  );
  return counts.data ?? NONE;
}
