import { useState } from 'react';
import { AlertTriangle } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import type { VirtualRowPlace } from '@/components/ui/data-table';
import { VirtualList } from '@/components/ui/virtual-list';
import { WarningNote } from '@/components/ui/warning-note';
import { listGroupMembers } from '@/groups/commands';
import type { GroupMemberDto } from '@/groups/types';
import { useCommandRead } from '@/ipc/useCommandRead';
import { avatarTint, initialsOf } from '@/lib/identity';
import { cn } from '@/lib/cn';
import { permissionText } from './permission-text';
import { directShareOf } from './share-matrix';
import type { ShareEntry } from './types';

export const SHARE_MEMBERS_PAGE_SIZE = 50;

type Member = Pick<GroupMemberDto, 'email' | 'name'>;
const emailKey = (member: Member) => member.email;

export interface ShareGroupMembersProps {
  groupId: number;
  /** The group share's permission code. */
  permission: string;
  directShares: readonly ShareEntry[];
  columnCount: number;
  directSharesUnknown?: boolean;
  /** A member list the caller already holds: nothing is loaded then. */
  prefetched?: { members: readonly Member[]; truncated: boolean };
  /** Its place among a virtual table's rows. */
  place?: VirtualRowPlace;
}

/** Who gets in through one group share, page by page, and who of them also holds a direct share. */
export function ShareGroupMembers({
  groupId,
  permission,
  directShares,
  columnCount,
  directSharesUnknown = false,
  prefetched,
  place,
}: ShareGroupMembersProps) {
  const { t } = useTranslation();
  const [page, setPage] = useState(1);
  // A failed page keeps the members read before it; the block then shows the failure alone.
  const read = useCommandRead(() => listGroupMembers(groupId, page, SHARE_MEMBERS_PAGE_SIZE), [groupId, page], {
    enabled: !prefetched,
    keepOnFailure: true,
    merge: (shown, reply) =>
      page === 1 || shown === null ? reply : { ...reply, members: [...shown.members, ...reply.members] },
  });
  const failed = read.error !== null;
  const loading = read.loading;

  const members = prefetched ? prefetched.members : (read.data?.members ?? []);
  const count = prefetched ? prefetched.members.length : (read.data?.totalCount ?? null);
  const countText = count === null ? t('shares.groupMemberCountUnknown') : t('shares.groupMemberCount', { count });
  const morePages = !prefetched && (read.data?.hasNext ?? false);

  return (
    <tr {...place}>
      <td colSpan={columnCount} className="bg-muted/30 px-3 py-2">
        <div className="ml-6 space-y-2 border-l-2 border-border pl-4 text-sm">
          {failed && !prefetched ? (
            <p role="alert" className="text-destructive">
              {t('shares.membersMissing')}
            </p>
          ) : (
            <>
              <p className="text-muted-foreground">{countText}</p>
              {directSharesUnknown && <WarningNote>{t('shares.directSharesUnknown')}</WarningNote>}
              {prefetched?.truncated && <WarningNote>{t('shares.membersTruncated')}</WarningNote>}
              <VirtualList
                items={members}
                itemKey={emailKey}
                estimateSize={28}
                label={countText}
                boxClassName="max-h-72"
                itemClassName="pb-1"
              >
                {(member) => {
                  const label = member.name === '' ? member.email : member.name;
                  const direct = directSharesUnknown ? null : directShareOf(member, directShares, permission);
                  return (
                    <div className="flex items-center gap-2">
                      <span
                        aria-hidden="true"
                        className={cn(
                          'inline-flex size-6 items-center justify-center rounded-full text-[10px] font-semibold',
                          avatarTint(member.email),
                        )}
                      >
                        {initialsOf(member.name, label)}
                      </span>
                      <span className="truncate">{label}</span>
                      {direct && (
                        <span className="inline-flex items-center gap-1 text-xs text-status-warning">
                          <AlertTriangle aria-hidden="true" className="size-3.5" />
                          {direct.comparable
                            ? t('shares.alsoDirect', { permission: permissionText(t, direct.directPermission) })
                            : t('shares.alsoDirectUnranked')}
                        </span>
                      )}
                    </div>
                  );
                }}
              </VirtualList>
              {morePages && (
                <Button type="button" variant="ghost" size="sm" disabled={loading} onClick={() => setPage(page + 1)}>
                  {t('shares.loadMoreMembers')}
                </Button>
              )}
              <p className="text-xs text-muted-foreground">{t('shares.membersNotEditable')}</p>
            </>
          )}
        </div>
      </td>
    </tr>
  );
}
