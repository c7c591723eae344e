import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ACCOUNT_PICK_ROW_HEIGHT, AccountPickRow, PICK_ROW_GAP } from '@/components/ui/account-pick-row';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import { SearchInput } from '@/components/ui/search-input';
import { VirtualList } from '@/components/ui/virtual-list';
import { WarningNote } from '@/components/ui/warning-note';
import { useCommandRead } from '@/ipc/useCommandRead';
import { usePagedSearch } from '@/ipc/usePagedSearch';
import { accountPages } from '@/users/commands';
import { listAllGroupMembers } from './commands';
import { splitAddableUsers } from './members';

const NO_MEMBERS: ReadonlySet<string> = new Set();
const BOX = 'max-h-72 rounded-md border border-border p-1';
const emailKey = (account: { email: string }) => account.email;

export interface GroupMemberPickerProps {
  groupId: number;
  selected: readonly string[];
  busy: boolean;
  onToggle: (email: string) => void;
  onAdd: () => void;
}

/** The group's current members, so the picker can leave them out. */
function useMemberEmails(groupId: number) {
  const { data, error } = useCommandRead(() => listAllGroupMembers(groupId), [groupId]);
  const memberEmails = useMemo(() => (data ? new Set(data.members.map((member) => member.email)) : null), [data]);
  return { memberEmails, truncated: data?.truncated ?? false, membersError: error };
}

export function GroupMemberPicker({ groupId, selected, busy, onToggle, onAdd }: GroupMemberPickerProps) {
  const { t } = useTranslation();
  const [query, setQuery] = useState('');
  const [page, setPage] = useState(1);
  const { memberEmails, truncated, membersError } = useMemberEmails(groupId);
  const {
    rows: users,
    loading,
    error: listError,
    moreOnServer,
    loadMore,
  } = usePagedSearch(query, page, accountPages, () => setPage(page + 1));
  const { addable, allAlreadyMembers } = useMemo(
    () => splitAddableUsers(users, memberEmails ?? NO_MEMBERS),
    [users, memberEmails],
  );
  const chosen = useMemo(() => new Set(selected), [selected]);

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
        <WarningNote form="box" role="status">
          {t('groups.pickerTruncated')}
        </WarningNote>
      )}
      {listError !== null && <InlineError form="box" message={listError} />}
      {loading ? (
        <div className={BOX}>
          <PlaceholderRows label={t('groups.loading')} rows={3} />
        </div>
      ) : addable.length === 0 ? (
        <div className={BOX}>
          {listError === null && (
            <p className="px-3 py-2 text-sm text-muted-foreground">
              {allAlreadyMembers ? t('groups.pickerAllMembers') : t('groups.pickerNoMatch', { query })}
            </p>
          )}
        </div>
      ) : (
        <VirtualList
          items={addable}
          itemKey={emailKey}
          estimateSize={ACCOUNT_PICK_ROW_HEIGHT + PICK_ROW_GAP.px}
          measured={false}
          label={t('groups.pickFromList')}
          boxClassName={BOX}
          itemClassName={PICK_ROW_GAP.itemClassName}
        >
          {(account) => (
            <AccountPickRow
              account={account}
              check
              selected={chosen.has(account.email)}
              onClick={() => onToggle(account.email)}
            />
          )}
        </VirtualList>
      )}
      {moreOnServer && !loading && (
        <Button type="button" variant="ghost" size="sm" onClick={loadMore}>
          {t('groups.pickerLoadMore')}
        </Button>
      )}
      <Button type="button" disabled={busy || selected.length === 0} onClick={onAdd}>
        {t('groups.addSelected', { count: selected.length })}
      </Button>
    </div>
  );
}
