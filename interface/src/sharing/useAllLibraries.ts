import { useCommandRead } from '@/ipc/useCommandRead';
import { listAllLibraries } from '@/libraries/commands';
import type { LibraryDto } from '@/libraries/types';

export interface AllLibrariesState {
  libraries: LibraryDto[];
  truncated: boolean;
  loading: boolean;
  error: string | null;
}

/** Every library of the server while enabled, read afresh at each switch-on; switching off abandons a load. */
export function useAllLibraries(enabled: boolean): AllLibrariesState {
  const { data, loading, error } = useCommandRead(listAllLibraries, [], { enabled });
  return { libraries: data?.libraries ?? [], truncated: data?.truncated ?? false, loading, error };
}
