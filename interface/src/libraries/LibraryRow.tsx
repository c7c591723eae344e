import { Eye } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import { OwnerCell } from '@/components/ui/owner-cell';
import { formatRelativeTime } from '@/i18n/relativeTime';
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
}

export function LibraryRow({ library, language, now, onOpen }: LibraryRowProps) {
  const { t } = useTranslation();
  const modified = library.lastModified === null ? null : formatRelativeTime(library.lastModified, language, now);
  return (
    <tr className="border-b border-border last:border-0 hover:bg-muted/50">
      <td className="max-w-0 px-4 py-2">
        <div className="flex min-w-0 items-center gap-2">
          <span className="truncate font-medium">{library.name}</span>
          {library.encrypted && <EncryptedBadge />}
        </div>
      </td>
      <td className="whitespace-nowrap px-4 py-2">
        <OwnerCell owner={libraryOwnerIdentity(library)} />
      </td>
      <td className="whitespace-nowrap px-4 py-2">
        <div className="font-mono tabular-nums">{formatBytes(library.size, language)}</div>
        <div className="text-xs text-muted-foreground">
          {t('libraries.fileCountLabel', { count: library.fileCount })}
        </div>
      </td>
      <td className="whitespace-nowrap px-4 py-2">
        {modified ?? <span className="text-muted-foreground">{t('libraries.modifiedUnknown')}</span>}
      </td>
      <td className="whitespace-nowrap px-4 py-2">
        <LibraryStatusPill status={library.status} />
      </td>
      <td className="px-4 py-2 text-right">
        <IconButton label={t('libraries.open')} onClick={() => onOpen(library)}>
          <Eye className="size-4" aria-hidden="true" />
        </IconButton>
      </td>
    </tr>
  );
}
