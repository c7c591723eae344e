import { useId } from 'react';
import { Eye } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { VirtualRowPlace } from '@/components/ui/data-table';
import { IconButton } from '@/components/ui/icon-button';
import { OwnerCell } from '@/components/ui/owner-cell';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { focusKeyOf } from '@/lib/focus-return';
import { formatRelativeTime } from '@/i18n/relative-time';
import { formatBytes } from '@/lib/format';
import { libraryOwnerIdentity } from '@/lib/identity';
import { EncryptedBadge } from './EncryptedBadge';
import { LibraryStatusPill } from './LibraryStatusPill';
import type { LibraryDto } from './types';

export interface LibraryRowProps {
  library: LibraryDto;
  language: string;
  now: number;
  onOpen: (library: LibraryDto) => void;
  place: VirtualRowPlace;
}

export function LibraryRow({ library, language, now, onOpen, place }: LibraryRowProps) {
  const { t } = useTranslation();
  const nameId = useId();
  const modified = library.lastModified === null ? null : formatRelativeTime(library.lastModified, language, now);
  return (
    <TableRow hover {...place} {...focusKeyOf('library', library.id)}>
      <TableCell className="max-w-0">
        <div className="flex min-w-0 items-center gap-2">
          <span id={nameId} className="truncate font-medium">
            {library.name}
          </span>
          {library.encrypted && <EncryptedBadge />}
        </div>
      </TableCell>
      <TableCell nowrap>
        <OwnerCell owner={libraryOwnerIdentity(library)} />
      </TableCell>
      <TableCell nowrap>
        <div className="font-mono tabular-nums">{formatBytes(library.size, language)}</div>
        <div className="text-xs text-muted-foreground">
          {t('libraries.fileCountLabel', { count: library.fileCount })}
        </div>
      </TableCell>
      <TableCell nowrap>
        {modified ?? <span className="text-muted-foreground">{t('libraries.modifiedUnknown')}</span>}
      </TableCell>
      <TableCell nowrap>
        <LibraryStatusPill status={library.status} />
      </TableCell>
      <TableCell align="end">
        <IconButton label={t('libraries.open')} describedBy={nameId} onClick={() => onOpen(library)} icon={Eye} />
      </TableCell>
    </TableRow>
  );
}
