import { Library } from 'lucide-react';
import { useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { EmptyList } from '@/components/ui/empty-list';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import { bringTopIntoView } from '@/lib/focus-in-view';
import { LibrariesTable } from './LibrariesTable';
import { TrashTable } from './TrashTable';
import type { LibraryDto, LibrarySearch, TrashLibraryDto } from './types';

export interface LibrariesListCardProps {
  inTrash: boolean;
  libraries: LibraryDto[];
  trash: TrashLibraryDto[];
  search: LibrarySearch | null;
  /** The page shown; a new one brings the card's top back into view. */
  page: number;
  loading: boolean;
  failed: boolean;
  pendingRestoreId: string | null;
  onOpen: (library: LibraryDto) => void;
  onRestore: (item: TrashLibraryDto) => void;
  onPurge: (item: TrashLibraryDto) => void;
}

// A new page starts at the table's top, but the window's own scroll stays where the pager was: once
// the new rows are in, before they are painted, a card whose top sits above the window (under the
// shell's header, which the root's scroll padding holds) is scrolled back to it.
function useTopInViewOnNewPage(page: number) {
  const card = useRef<HTMLDivElement>(null);
  const shownPage = useRef(page);
  useLayoutEffect(() => {
    if (shownPage.current === page) return;
    shownPage.current = page;
    if (card.current !== null) bringTopIntoView(card.current);
  }, [page]);
  return card;
}

/** The list's card: placeholder rows while loading, nothing after a failure, else a table or why it is empty. */
export function LibrariesListCard({
  inTrash,
  libraries,
  trash,
  search,
  page,
  loading,
  failed,
  pendingRestoreId,
  onOpen,
  onRestore,
  onPurge,
}: LibrariesListCardProps) {
  const { t } = useTranslation();
  const card = useTopInViewOnNewPage(page);
  const rows = inTrash ? trash.length : libraries.length;
  const emptyText = inTrash
    ? t('libraries.trashEmpty')
    : search !== null
      ? t('libraries.emptySearch', { query: search.query })
      : t('libraries.empty');
  return (
    <Card ref={card}>
      {loading ? (
        <PlaceholderRows label={t('libraries.loading')} />
      ) : failed ? null : rows === 0 ? (
        <EmptyList icon={Library}>{emptyText}</EmptyList>
      ) : inTrash ? (
        <TrashTable items={trash} pendingId={pendingRestoreId} onRestore={onRestore} onPurge={onPurge} />
      ) : (
        <LibrariesTable libraries={libraries} onOpen={onOpen} />
      )}
    </Card>
  );
}
