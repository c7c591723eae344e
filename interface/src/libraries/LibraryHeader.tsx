import { Library, Lock, LockOpen, Pencil, Trash2, Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionSeparator, DetailActions, DetailFigure, DetailHeader } from '@/components/ui/detail-header';
import { IconButton } from '@/components/ui/icon-button';
import { IconTile } from '@/components/ui/icon-tile';
import { OwnerCell } from '@/components/ui/owner-cell';
import { formatRelativeTime } from '@/i18n/relative-time';
import { useLanguage } from '@/i18n/useLanguage';
import { formatBytes } from '@/lib/format';
import { libraryOwnerIdentity } from '@/lib/identity';
import { EncryptedBadge } from './EncryptedBadge';
import { LibraryStatusPill } from './LibraryStatusPill';
import type { LibraryDto } from './types';

export interface LibraryHeaderProps {
  library: LibraryDto;
  /** Disables the four actions; the way back stays. */
  busy: boolean;
  onBack: () => void;
  onRename: () => void;
  onToggleStatus: () => void;
  onTransfer: () => void;
  onDelete: () => void;
  now?: number;
}

export function LibraryHeader({
  library,
  busy,
  onBack,
  onRename,
  onToggleStatus,
  onTransfer,
  onDelete,
  now,
}: LibraryHeaderProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const readOnly = library.status === 'read-only';
  const modified =
    library.lastModified === null ? null : formatRelativeTime(library.lastModified, language, now ?? Date.now());

  return (
    <DetailHeader title={library.name} backLabel={t('libraries.back')} onBack={onBack}>
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="flex min-w-0 items-start gap-3">
          <IconTile variant="storage" size="md">
            <Library aria-hidden="true" />
          </IconTile>
          <div className="min-w-0 space-y-2">
            <div className="flex min-w-0 flex-wrap items-center gap-2">
              <h1 className="truncate text-xl font-semibold">{library.name}</h1>
              {library.encrypted && <EncryptedBadge />}
              <LibraryStatusPill status={library.status} />
            </div>
            <OwnerCell owner={libraryOwnerIdentity(library)} />
          </div>
        </div>
        <DetailActions label={t('libraries.detailActions')}>
          <IconButton label={t('libraries.rename')} disabled={busy} onClick={onRename} icon={Pencil} />
          <IconButton
            label={t(readOnly ? 'libraries.makeWritable' : 'libraries.makeReadOnly')}
            disabled={busy}
            onClick={onToggleStatus}
            icon={readOnly ? LockOpen : Lock}
          />
          <IconButton label={t('libraries.transfer')} disabled={busy} onClick={onTransfer} icon={Users} />
          <ActionSeparator />
          <IconButton label={t('libraries.delete')} destructive disabled={busy} onClick={onDelete} icon={Trash2} />
        </DetailActions>
      </div>
      <div className="grid grid-cols-2 gap-6">
        <DetailFigure label={t('libraries.colStorage')}>
          <div className="font-mono text-lg tabular-nums">{formatBytes(library.size, language)}</div>
          <div className="text-xs text-muted-foreground">
            {t('libraries.fileCountLabel', { count: library.fileCount })}
          </div>
        </DetailFigure>
        <DetailFigure label={t('libraries.colModified')}>
          <div className="text-lg">
            {modified ?? <span className="text-muted-foreground">{t('libraries.modifiedUnknown')}</span>}
          </div>
        </DetailFigure>
      </div>
    </DetailHeader>
  );
}
