import { RotateCcw, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import { OwnerCell } from '@/components/ui/owner-cell';
import { formatRelativeTime } from '@/i18n/relativeTime';
import { libraryOwnerIdentity } from '@/lib/identity';
import type { TrashLibraryDto } from './types';

export interface TrashRowProps {
  item: TrashLibraryDto;
  busy: boolean;
  locale: string;
  now: number;
  onRestore: (item: TrashLibraryDto) => void;
  onPurge: (item: TrashLibraryDto) => void;
}

export function TrashRow({ item, busy, locale, now, onRestore, onPurge }: TrashRowProps) {
  const { t } = useTranslation();
  const deleted = item.deleteTime === null ? null : formatRelativeTime(item.deleteTime, locale, now);
  // A trashed library carries no contact address.
  const owner = libraryOwnerIdentity({ ...item, ownerContactEmail: '' });
  return (
    <tr className="border-b border-border last:border-0 hover:bg-muted/50">
      <td className="max-w-0 px-4 py-2">
        <div className="truncate">{item.name}</div>
      </td>
      <td className="whitespace-nowrap px-4 py-2">
        <OwnerCell owner={owner} />
      </td>
      <td className="whitespace-nowrap px-4 py-2">
        {deleted ?? <span className="text-muted-foreground">{t('libraries.modifiedUnknown')}</span>}
      </td>
      <td className="whitespace-nowrap px-4 py-2 text-right">
        <IconButton label={t('libraries.restore')} disabled={busy} onClick={() => onRestore(item)}>
          <RotateCcw className="size-4" aria-hidden="true" />
        </IconButton>
        <IconButton label={t('libraries.purge')} destructive disabled={busy} onClick={() => onPurge(item)}>
          <Trash2 className="size-4" aria-hidden="true" />
        </IconButton>
      </td>
    </tr>
  );
}
