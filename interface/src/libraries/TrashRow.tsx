import { useId } from 'react';
import { RotateCcw, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import { OwnerCell } from '@/components/ui/owner-cell';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { formatRelativeTime } from '@/i18n/relative-time';
import { focusKeyOf } from '@/lib/focus-return';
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
  const nameId = useId();
  const deleted = item.deleteTime === null ? null : formatRelativeTime(item.deleteTime, locale, now);
  // A trashed library carries no contact address.
  const owner = libraryOwnerIdentity({ ...item, ownerContactEmail: '' });
  return (
    <TableRow hover {...focusKeyOf('trash', item.id)}>
      <TableCell className="max-w-0">
        <div id={nameId} className="truncate">
          {item.name}
        </div>
      </TableCell>
      <TableCell nowrap>
        <OwnerCell owner={owner} />
      </TableCell>
      <TableCell nowrap>
        {deleted ?? <span className="text-muted-foreground">{t('libraries.modifiedUnknown')}</span>}
      </TableCell>
      <TableCell nowrap align="end">
        <IconButton
          label={t('libraries.restore')}
          describedBy={nameId}
          disabled={busy}
          onClick={() => onRestore(item)}
          icon={RotateCcw}
        />
        <IconButton
          label={t('libraries.purge')}
          describedBy={nameId}
          destructive
          disabled={busy}
          onClick={() => onPurge(item)}
          icon={Trash2}
        />
      </TableCell>
    </TableRow>
  );
}
