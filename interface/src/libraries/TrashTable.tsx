import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { useLanguage } from '@/i18n/useLanguage';
import { TrashRow } from './TrashRow';
import type { TrashLibraryDto } from './types';

export interface TrashTableProps {
  items: TrashLibraryDto[];
  /** The id of the restore under way, whose row is disabled. */
  pendingId: string | null;
  onRestore: (item: TrashLibraryDto) => void;
  onPurge: (item: TrashLibraryDto) => void;
  now?: number;
}

export function TrashTable({ items, pendingId, onRestore, onPurge, now }: TrashTableProps) {
  const { t } = useTranslation();
  const locale = useLanguage();
  const at = now ?? Date.now();
  return (
    <DataTable
      minWidth="40rem"
      columns={[
        { key: 'name', label: t('libraries.name'), fill: true },
        { key: 'owner', label: t('libraries.owner') },
        { key: 'deleted', label: t('libraries.deletedAt') },
        { key: 'actions', label: t('libraries.actions'), srOnly: true },
      ]}
    >
      {items.map((item) => (
        <TrashRow
          key={item.id}
          item={item}
          busy={item.id === pendingId}
          locale={locale}
          now={at}
          onRestore={onRestore}
          onPurge={onPurge}
        />
      ))}
    </DataTable>
  );
}
