import { useTranslation } from 'react-i18next';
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

const headCell = 'px-4 py-2 font-medium';

export function TrashTable({ items, pendingId, onRestore, onPurge, now }: TrashTableProps) {
  const { t } = useTranslation();
  const locale = useLanguage();
  const at = now ?? Date.now();
  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[40rem] text-sm">
        <thead className="border-b border-border text-left text-muted-foreground">
          <tr>
            <th className={`${headCell} w-full`}>{t('libraries.name')}</th>
            <th className={headCell}>{t('libraries.owner')}</th>
            <th className={headCell}>{t('libraries.deletedAt')}</th>
            <th className={headCell}>
              <span className="sr-only">{t('libraries.actions')}</span>
            </th>
          </tr>
        </thead>
        <tbody>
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
        </tbody>
      </table>
    </div>
  );
}
