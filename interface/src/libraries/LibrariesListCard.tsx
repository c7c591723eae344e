import { Library } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { EmptyList } from '@/components/ui/empty-list';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import { LibrariesTable } from './LibrariesTable';
import { TrashTable } from './TrashTable';
import type { LibraryDto, LibrarySearch, TrashLibraryDto } from './types';

export interface LibrariesListCardProps {
  inTrash: boolean;
  libraries: LibraryDto[];
  trash: TrashLibraryDto[];
  search: LibrarySearch | null;
  loading: boolean;
  failed: boolean;
  pendingRestoreId: string | null;
  onOpen: (library: LibraryDto) => void;
  onRestore: (item: TrashLibraryDto) => void;
  onPurge: (item: TrashLibraryDto) => void;
}

/** The list's card: placeholder rows while loading, nothing after a failure, else a table or why it is empty. */
export function LibrariesListCard({
  inTrash,
  libraries,
  trash,
  search,
  loading,
  failed,
  pendingRestoreId,
  onOpen,
  onRestore,
  onPurge,
}: LibrariesListCardProps) {
  const { t } = useTranslation();
  const rows = inTrash ? trash.length : libraries.length;
  const emptyText = inTrash
    ? t('libraries.trashEmpty')
    : search !== null
      ? t('libraries.emptySearch', { query: search.query })
      : t('libraries.empty');
  return (
    <Card>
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
