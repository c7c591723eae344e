import { useSessionStore } from '@/connection/store';
import type { LibrarySectionProps } from '@/libraries/types';
import { HistoryLimitSection } from './HistoryLimitSection';
import { LibraryContentsBrowser } from './LibraryContentsBrowser';
import { browseAccessOf } from './paths';

/** The connected server's edition; "ce" in any other phase. */
function useEdition(): string {
  return useSessionStore((state) => (state.phase.kind === 'connected' ? state.phase.session.edition : 'ce'));
}

/** The contents card of the library detail view. */
export function LibraryContentsSection({ library, disabled, onBusyChange }: LibrarySectionProps) {
  const access = browseAccessOf(library.encrypted, useEdition());
  return <LibraryContentsBrowser repoId={library.id} access={access} disabled={disabled} onBusyChange={onBusyChange} />;
}

/** The history-retention card of the library detail view. */
export function LibraryHistorySection({ library, disabled, onBusyChange }: LibrarySectionProps) {
  return <HistoryLimitSection repoId={library.id} disabled={disabled} onBusyChange={onBusyChange} />;
}
