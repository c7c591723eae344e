import { useEffect, useState } from 'react';
import { AlertTriangle } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { listGroupMembers } from '@/groups/commands';
import type { GroupMemberDto } from '@/groups/types';
import { avatarTint, initialsOf } from '@/lib/identity';
import { cn } from '@/lib/cn';
import { requestTickets } from '@/lib/request-tickets';
import { permissionText } from './permission-text';
import { directShareOf } from './share-matrix';
import type { ShareEntry } from './types';

export const SHARE_MEMBERS_PAGE_SIZE = 50;

type Member = Pick<GroupMemberDto, 'email' | 'name'>;

export interface ShareGroupMembersProps {
  groupId: number;
  /** The group share's permission code. */
  permission: string;
  directShares: readonly ShareEntry[];
  columnCount: number;
  directSharesUnknown?: boolean;
  /** A member list the caller already holds: nothing is loaded then. */
  prefetched?: { members: readonly Member[]; truncated: boolean };
}

/** Who gets in through one group share, page by page, and who of them also holds a direct share. */
export function ShareGroupMembers({
  groupId,
  permission,
  directShares,
  columnCount,
  directSharesUnknown = false,
  prefetched,
}: ShareGroupMembersProps) {
  const { t } = useTranslation();
  const [loaded, setLoaded] = useState<Member[]>([]);
  const [totalCount, setTotalCount] = useState<number | null>(null);
  const [hasNext, setHasNext] = useState(false);
  const [page, setPage] = useState(1);
  const [loading, setLoading] = useState(false);
  const [failed, setFailed] = useState(false);
  const [tickets] = useState(requestTickets);

  useEffect(() => {
    if (prefetched) return;
    const ticket = tickets.take();
    setLoading(true);
    listGroupMembers(groupId, page, SHARE_MEMBERS_PAGE_SIZE).then(
      (reply) => {
        if (!tickets.isCurrent(ticket)) return;
        setLoaded((before) => (page === 1 ? reply.members : [...before, ...reply.members]));
        setTotalCount(reply.totalCount);
        setHasNext(reply.hasNext);
        setFailed(false);
        setLoading(false);
      },
      () => {
        if (!tickets.isCurrent(ticket)) return;
        setFailed(true);
        setLoading(false);
      },
    );
    // An unmounted block takes a ticket so that its answers are dropped.
    return () => {
      tickets.take();
    };
  }, [groupId, page, prefetched, tickets]);

  const members = prefetched ? prefetched.members : loaded;
  const count = prefetched ? prefetched.members.length : totalCount;
  const morePages = !prefetched && hasNext;

  return (
    <tr>
      <td colSpan={columnCount} className="bg-muted/30 px-3 py-2">
        <div className="ml-6 space-y-2 border-l-2 border-border pl-4 text-sm">
          {failed && !prefetched ? (
            <p role="alert" className="text-destructive">
              {t('shares.membersMissing')}
            </p>
          ) : (
            <>
              <p className="text-muted-foreground">
                {count === null ? t('shares.groupMemberCountUnknown') : t('shares.groupMemberCount', { count })}
              </p>
              {directSharesUnknown && <p className="text-status-warning">{t('shares.directSharesUnknown')}</p>}
              {prefetched?.truncated && <p className="text-status-warning">{t('shares.membersTruncated')}</p>}
              <ul className="space-y-1">
                {members.map((member) => {
                  const label = member.name === '' ? member.email : member.name;
                  const direct = directSharesUnknown ? null : directShareOf(member, directShares, permission);
                  return (
                    <li key={member.email} className="flex items-center gap-2">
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
                    </li>
                  );
                })}
              </ul>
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
