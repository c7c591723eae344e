import { useId } from 'react';
import { Info, KeyRound, Pencil, Power, PowerOff, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Badge } from '@/components/ui/badge';
import { IconButton } from '@/components/ui/icon-button';
import { StatusPill } from '@/components/ui/status-pill';
import { TableCell } from '@/components/ui/table-cell';
import type { VirtualRowPlace } from '@/components/ui/data-table';
import { TableRow } from '@/components/ui/table-row';
import { UserAvatar } from '@/components/ui/user-avatar';
import { focusKeyOf } from '@/lib/focus-return';
import { accountLabelOf, shownAddressOf } from '@/lib/identity';
import { lastActivityOf } from './activity';
import { StorageUsage } from './StorageUsage';
import type { UserDto } from './types';

export interface UserRowActions {
  onDetails: (user: UserDto) => void;
  onEdit: (user: UserDto) => void;
  onToggleActive: (user: UserDto) => void;
  onReset: (user: UserDto) => void;
  onDelete: (user: UserDto) => void;
}

export interface UserRowProps extends UserRowActions {
  user: UserDto;
  busy: boolean;
  language: string;
  now: number;
  place: VirtualRowPlace;
}

export function UserRow({
  user,
  busy,
  language,
  now,
  onDetails,
  onEdit,
  onToggleActive,
  onReset,
  onDelete,
  place,
}: UserRowProps) {
  const { t } = useTranslation();
  const nameId = useId();
  const address = shownAddressOf(user);
  const shown = accountLabelOf(user);
  return (
    <TableRow hover {...place} {...focusKeyOf('user', user.email)}>
      <TableCell>
        <div className="flex min-w-0 items-center gap-3">
          <UserAvatar user={user} />
          <div className="min-w-0">
            {/* A line's height whether or not it holds the badge, which is a little taller than the text. */}
            <div className="flex h-5 min-w-0 items-center gap-2">
              <span id={nameId} className="truncate font-medium">
                {shown}
              </span>
              {user.isStaff && <Badge variant="secondary">{t('users.admin')}</Badge>}
            </div>
            <div className="truncate text-xs text-muted-foreground">{address}</div>
          </div>
        </div>
      </TableCell>
      <TableCell>
        <StorageUsage user={user} language={language} />
      </TableCell>
      <TableCell className="text-sm text-muted-foreground">
        {lastActivityOf(user.lastAccessTime, language, now) ?? t('users.never')}
      </TableCell>
      <TableCell>
        <StatusPill status={user.isActive ? 'active' : 'offline'} size="sm">
          {t(user.isActive ? 'users.active' : 'users.inactive')}
        </StatusPill>
      </TableCell>
      <TableCell>
        <div className="flex justify-end gap-0.5">
          <IconButton label={t('users.details')} describedBy={nameId} onClick={() => onDetails(user)} icon={Info} />
          <IconButton
            label={t('users.edit')}
            describedBy={nameId}
            disabled={busy}
            onClick={() => onEdit(user)}
            icon={Pencil}
          />
          <IconButton
            label={t(user.isActive ? 'users.deactivate' : 'users.activate')}
            describedBy={nameId}
            disabled={busy}
            onClick={() => onToggleActive(user)}
            icon={user.isActive ? PowerOff : Power}
          />
          <IconButton
            label={t('users.resetPassword')}
            describedBy={nameId}
            disabled={busy}
            onClick={() => onReset(user)}
            icon={KeyRound}
          />
          <IconButton
            label={t('users.delete')}
            describedBy={nameId}
            destructive
            disabled={busy}
            onClick={() => onDelete(user)}
            icon={Trash2}
          />
        </div>
      </TableCell>
    </TableRow>
  );
}
