import { KeyRound, Pencil, Power, PowerOff, Shield, ShieldOff, Trash2, UserMinus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Badge } from '@/components/ui/badge';
import { ActionSeparator, DetailActions, DetailFigure, DetailHeader } from '@/components/ui/detail-header';
import { IconButton } from '@/components/ui/icon-button';
import { StatusPill } from '@/components/ui/status-pill';
import { UserAvatar } from '@/components/ui/user-avatar';
import { useLanguage } from '@/i18n/useLanguage';
import { accountLabelOf, shownAddressOf } from '@/lib/identity';
import { lastActivityOf } from './activity';
import { StorageUsage } from './StorageUsage';
import type { UserDto } from './types';

export interface UserDetailProps {
  user: UserDto;
  /** A row action of the page is running for this account. */
  busy: boolean;
  /** The account is the signed-in administrator's own. */
  selfAccount: boolean;
  onBack: () => void;
  onEdit: () => void;
  onReset: () => void;
  onToggleActive: () => void;
  onToggleAdmin: () => void;
  onDelete: () => void;
  onOffboard: () => void;
}

function adminButtonLabel(user: UserDto, selfAccount: boolean): string {
  if (!user.isStaff) return 'users.makeAdmin';
  return selfAccount ? 'users.adminSelfLocked' : 'users.revokeAdmin';
}

export function UserHeader({
  user,
  busy,
  selfAccount,
  onBack,
  onEdit,
  onReset,
  onToggleActive,
  onToggleAdmin,
  onDelete,
  onOffboard,
}: UserDetailProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const address = shownAddressOf(user);
  const lockedAdmin = selfAccount && user.isStaff;
  const title = accountLabelOf(user);
  return (
    <DetailHeader title={title} backLabel={t('users.backToUsers')} onBack={onBack}>
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="flex min-w-0 items-center gap-4">
          <UserAvatar user={user} size="lg" />
          <div className="min-w-0 space-y-1">
            <div className="flex flex-wrap items-center gap-2">
              <h2 className="truncate text-xl font-semibold">{title}</h2>
              {user.isStaff && <Badge variant="secondary">{t('users.admin')}</Badge>}
              <StatusPill status={user.isActive ? 'active' : 'offline'} size="sm">
                {t(user.isActive ? 'users.active' : 'users.inactive')}
              </StatusPill>
            </div>
            <div className="truncate text-sm text-muted-foreground">{address}</div>
          </div>
        </div>
        <DetailActions label={t('users.detailActions')}>
          <IconButton label={t('users.edit')} disabled={busy} onClick={onEdit} icon={Pencil} />
          <IconButton label={t('users.resetPassword')} disabled={busy} onClick={onReset} icon={KeyRound} />
          <IconButton
            label={t(user.isActive ? 'users.deactivate' : 'users.activate')}
            disabled={busy}
            onClick={onToggleActive}
            icon={user.isActive ? PowerOff : Power}
          />
          <IconButton
            label={t(adminButtonLabel(user, selfAccount))}
            disabled={busy || lockedAdmin}
            onClick={onToggleAdmin}
            icon={user.isStaff ? ShieldOff : Shield}
          />
          <IconButton label={t('bulk.offboardAction')} disabled={busy} onClick={onOffboard} icon={UserMinus} />
          <ActionSeparator />
          <IconButton label={t('users.delete')} destructive disabled={busy} onClick={onDelete} icon={Trash2} />
        </DetailActions>
      </div>
      <div className="grid gap-4 sm:grid-cols-2">
        <DetailFigure label={t('users.colStorage')}>
          <StorageUsage user={user} language={language} />
        </DetailFigure>
        <DetailFigure label={t('users.lastActivityAt')}>
          <div className="text-sm">{lastActivityOf(user.lastAccessTime, language, Date.now()) ?? t('users.never')}</div>
        </DetailFigure>
      </div>
    </DetailHeader>
  );
}
