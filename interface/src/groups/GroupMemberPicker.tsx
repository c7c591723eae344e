import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { SearchInput } from '@/components/ui/search-input';
import { StatusPill } from '@/components/ui/status-pill';
import { UserAvatar } from '@/components/ui/user-avatar';
import { errorMessage } from '@/ipc/errors';
import { cn } from '@/lib/cn';
import { accountLabelOf, shownAddressOf } from '@/lib/identity';
import { listUsers, searchUsers } from '@/users/commands';
import type { UserDto } from '@/users/types';
import { listAllGroupMembers } from './commands';
import { splitAddableUsers } from './members';

export const ACCOUNTS_PAGE_SIZE = 100;
const NO_MEMBERS: ReadonlySet<string> = new Set();

export interface GroupMemberPickerProps {
  groupId: number;
  selected: readonly string[];
  busy: boolean;
  onToggle: (email: string) => void;
  onAdd: () => void;
}

/** The group's current members, so the picker can leave them out. */
function useMemberEmails(groupId: number) {
  const [memberEmails, setMemberEmails] = useState<ReadonlySet<string> | null>(null);
  const [truncated, setTruncated] = useState(false);
  const [membersError, setMembersError] = useState<string | null>(null);

  useEffect(() => {
    let open = true;
    listAllGroupMembers(groupId).then(
      (result) => {
        if (!open) return;
        setMemberEmails(new Set(result.members.map((member) => member.email)));
        setTruncated(result.truncated);
      },
      (failure: unknown) => {
        if (open) setMembersError(errorMessage(failure));
      },
    );
    return () => {
      open = false;
    };
  }, [groupId]);

  return { memberEmails, truncated, membersError };
}

/** The server's accounts, paged while browsing and whole while searching. */
function useAccounts(query: string, page: number) {
  const [users, setUsers] = useState<UserDto[]>([]);
  const [total, setTotal] = useState(0);
  const [loading, setLoading] = useState(false);
  const [listError, setListError] = useState<string | null>(null);
  const latestRequest = useRef(0);

  useEffect(() => {
    latestRequest.current += 1;
    const request = latestRequest.current;
    const current = () => request === latestRequest.current;
    setLoading(true);
    setListError(null);
    const trimmed = query.trim();
    const reply =
      trimmed === ''
        ? listUsers(page, ACCOUNTS_PAGE_SIZE).then((list) => ({ rows: list.users, total: list.totalCount, page }))
        : searchUsers(trimmed).then((rows) => ({ rows, total: rows.length, page: 1 }));
    reply.then(
      (result) => {
        if (!current()) return;
        setUsers((previous) => (result.page === 1 ? result.rows : [...previous, ...result.rows]));
        setTotal(result.total);
        setLoading(false);
      },
      (failure: unknown) => {
        if (!current()) return;
        setUsers([]);
        setListError(errorMessage(failure));
        setLoading(false);
      },
    );
    return () => {
      latestRequest.current += 1;
    };
  }, [query, page]);

  return { users, total, loading, listError };
}

function AccountRow({ account, selected, onToggle }: { account: UserDto; selected: boolean; onToggle: () => void }) {
  const { t } = useTranslation();
  const address = shownAddressOf(account);
  return (
    <li>
      <button
        type="button"
        aria-pressed={selected}
        onClick={onToggle}
        className={cn(
          'flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm hover:bg-muted',
          selected && 'bg-muted',
        )}
      >
        <input
          type="checkbox"
          readOnly
          checked={selected}
          tabIndex={-1}
          aria-hidden="true"
          className="pointer-events-none"
        />
        <UserAvatar user={account} size="xs" />
        <span className="min-w-0 flex-1 truncate">{accountLabelOf(account)}</span>{' '}
        <span className="hidden font-mono text-xs text-muted-foreground sm:inline">{address}</span>
        {!account.isActive && ' '}
        {!account.isActive && (
          <StatusPill status="offline" size="sm">
            {t('users.inactive')}
          </StatusPill>
        )}
      </button>
    </li>
  );
}

export function GroupMemberPicker({ groupId, selected, busy, onToggle, onAdd }: GroupMemberPickerProps) {
  const { t } = useTranslation();
  const [query, setQuery] = useState('');
  const [page, setPage] = useState(1);
  const { memberEmails, truncated, membersError } = useMemberEmails(groupId);
  const { users, total, loading, listError } = useAccounts(query, page);
  const { addable, allAlreadyMembers } = useMemo(
    () => splitAddableUsers(users, memberEmails ?? NO_MEMBERS),
    [users, memberEmails],
  );
  const canLoadMore = query.trim() === '' && users.length < total;

  if (membersError !== null) {
    return <InlineError form="box" message={`${t('groups.pickerMembersFailed')} ${membersError}`} />;
  }

  return (
    <div className="space-y-3">
      <SearchInput
        label={t('groups.pickerSearch')}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setPage(1);
        }}
      />
      {truncated && (
        <p role="status" className="rounded-md bg-status-warning-bg px-3 py-2 text-sm text-status-warning">
          {t('groups.pickerTruncated')}
        </p>
      )}
      {listError !== null && <InlineError form="box" message={listError} />}
      <div className="max-h-72 overflow-y-auto rounded-md border border-border p-1">
        {loading ? (
          <div aria-busy="true" aria-label={t('groups.loading')} className="space-y-1">
            {Array.from({ length: 3 }, (_, index) => (
              <div key={index} className="h-10 animate-pulse rounded-md bg-muted" />
            ))}
          </div>
        ) : (
          <>
            {listError === null && addable.length === 0 && (
              <p className="px-3 py-2 text-sm text-muted-foreground">
                {allAlreadyMembers ? t('groups.pickerAllMembers') : t('groups.pickerNoMatch', { query })}
              </p>
            )}
            <ul aria-label={t('groups.pickFromList')} className="space-y-0.5">
              {addable.map((account) => (
                <AccountRow
                  key={account.email}
                  account={account}
                  selected={selected.includes(account.email)}
                  onToggle={() => onToggle(account.email)}
                />
              ))}
            </ul>
          </>
        )}
      </div>
      {canLoadMore && !loading && (
        <Button type="button" variant="ghost" size="sm" onClick={() => setPage(page + 1)}>
          {t('groups.pickerLoadMore')}
        </Button>
      )}
      <Button type="button" disabled={busy || selected.length === 0} onClick={onAdd}>
        {t('groups.addSelected', { count: selected.length })}
      </Button>
    </div>
  );
}
