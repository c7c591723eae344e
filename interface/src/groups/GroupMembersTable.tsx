import { Lock, ShieldCheck, ShieldOff, UserMinus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { useIndexKey } from '@/components/ui/virtual-rows';
import { IconButton } from '@/components/ui/icon-button';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { ROW_HEIGHT, TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { UserAvatar } from '@/components/ui/user-avatar';
import { focusKeyOf } from '@/lib/focus-return';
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

const memberKey = (member: GroupMemberDto) => member.email;

export function GroupMembersTable({ members, pendingEmail, onToggleAdmin, onRemove }: GroupMembersTableProps) {
  const { t } = useTranslation();
  const nameId = useRowNameIds();
  const getKey = useIndexKey(members, memberKey);
  return (
    <DataTable
      columns={[
        { key: 'name', label: t('groups.name') },
        { key: 'email', label: t('groups.colEmail') },
        { key: 'role', label: t('groups.colRole') },
        { key: 'actions', label: t('groups.actions'), srOnly: true },
      ]}
      virtual={{
        label: t('groups.colMembers'),
        count: members.length,
        estimateSize: () => ROW_HEIGHT.regular,
        getKey,
        renderRow: (index, place) => {
          const member = members[index]!;
          const address = shownAddressOf(member);
          const pending = pendingEmail === member.email;
          const shown = accountLabelOf(member);
          return (
            <TableRow hover {...place} {...focusKeyOf('member', member.email)}>
              <TableCell>
                <div className="flex items-center gap-2.5">
                  <UserAvatar user={member} />
                  <span id={nameId(index)} className="truncate">
                    {shown}
                  </span>
                </div>
              </TableCell>
              <TableCell className="font-mono text-xs">{address}</TableCell>
              <TableCell>{memberRoleBadge(member.role, t)}</TableCell>
              <TableCell>
                {isOwner(member) ? (
                  // As tall as the other rows' buttons, so the owner's row stands as high as theirs.
                  <span
                    title={t('groups.ownerProtected')}
                    className="flex h-9 items-center justify-end gap-1 text-xs text-muted-foreground"
                  >
                    <Lock className="size-3.5" aria-hidden="true" />
                    <span aria-hidden="true">{t('groups.ownerProtectedShort')}</span>
                    <span className="sr-only">{t('groups.ownerProtected')}</span>
                  </span>
                ) : (
                  <div className="flex justify-end gap-1">
                    <IconButton
                      label={member.isAdmin ? t('groups.revokeAdmin') : t('groups.makeAdmin')}
                      describedBy={nameId(index)}
                      disabled={pending}
                      onClick={() => onToggleAdmin(member)}
                      icon={member.isAdmin ? ShieldOff : ShieldCheck}
                    />
                    <IconButton
                      label={t('groups.removeMember')}
                      describedBy={nameId(index)}
                      destructive
                      disabled={pending}
                      onClick={() => onRemove(member)}
                      icon={UserMinus}
                    />
                  </div>
                )}
              </TableCell>
            </TableRow>
          );
        },
      }}
    />
  );
}
