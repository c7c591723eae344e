import { Lock, ShieldCheck, ShieldOff, UserMinus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import { UserAvatar } from '@/components/ui/user-avatar';
import { accountLabelOf, shownAddressOf } from '@/lib/identity';
import { memberRoleBadge } from './memberRoleBadge';
import { isOwner } from './members';
import type { GroupMemberDto } from './types';

export interface GroupMembersTableProps {
  members: GroupMemberDto[];
  pendingEmail: string | null;
  onToggleAdmin: (member: GroupMemberDto) => void;
  onRemove: (member: GroupMemberDto) => void;
}

const headCell = 'px-4 py-2 font-medium';

export function GroupMembersTable({ members, pendingEmail, onToggleAdmin, onRemove }: GroupMembersTableProps) {
  const { t } = useTranslation();
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-sm">
        <thead className="border-b border-border text-left text-muted-foreground">
          <tr>
            <th className={headCell}>{t('groups.name')}</th>
            <th className={headCell}>{t('groups.colEmail')}</th>
            <th className={headCell}>{t('groups.colRole')}</th>
            <th className={headCell}>
              <span className="sr-only">{t('groups.actions')}</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {members.map((member) => {
            const address = shownAddressOf(member);
            const pending = pendingEmail === member.email;
            return (
              <tr key={member.email} className="border-b border-border last:border-0 hover:bg-muted/50">
                <td className="px-4 py-2">
                  <div className="flex items-center gap-2.5">
                    <UserAvatar user={member} />
                    <span className="truncate">{accountLabelOf(member)}</span>
                  </div>
                </td>
                <td className="px-4 py-2 font-mono text-xs">{address}</td>
                <td className="px-4 py-2">{memberRoleBadge(member.role, t)}</td>
                <td className="px-4 py-2">
                  {isOwner(member) ? (
                    <span
                      title={t('groups.ownerProtected')}
                      className="flex items-center justify-end gap-1 text-xs text-muted-foreground"
                    >
                      <Lock className="size-3.5" aria-hidden="true" />
                      <span aria-hidden="true">{t('groups.ownerProtectedShort')}</span>
                      <span className="sr-only">{t('groups.ownerProtected')}</span>
                    </span>
                  ) : (
                    <div className="flex justify-end gap-1">
                      <IconButton
                        label={member.isAdmin ? t('groups.revokeAdmin') : t('groups.makeAdmin')}
                        disabled={pending}
                        onClick={() => onToggleAdmin(member)}
                      >
                        {member.isAdmin ? (
                          <ShieldOff className="size-4" aria-hidden="true" />
                        ) : (
                          <ShieldCheck className="size-4" aria-hidden="true" />
                        )}
                      </IconButton>
                      <IconButton
                        label={t('groups.removeMember')}
                        destructive
                        disabled={pending}
                        onClick={() => onRemove(member)}
                      >
                        <UserMinus className="size-4" aria-hidden="true" />
                      </IconButton>
                    </div>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
