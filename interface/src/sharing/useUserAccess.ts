import { useCommandRead } from '@/ipc/useCommandRead';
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
  const { data, loading, error, reload } = useCommandRead(() => listUserAccess(email), [email]);
  return { data: data ?? emptyUserAccess, loading, error, reload };
}
