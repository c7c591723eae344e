import { ACCOUNT_PICK_ROW_HEIGHT, AccountPickRow } from '@/components/ui/account-pick-row';
import { useTranslation } from 'react-i18next';
import { usePagedSearch } from '@/ipc/usePagedSearch';
import { accountPages } from '@/users/commands';
import type { UserDto } from '@/users/types';
import { PickerFrame } from './PickerFrame';
import { usePickerQuery } from './usePickerQuery';

export interface BulkUserPickerProps {
  /** The login identifier of the chosen account. */
  selected: string | null;
  onSelect: (user: UserDto) => void;
  /** Login identifiers whose rows are not offered. */
  exclude?: ReadonlySet<string>;
}

const userKey = (user: UserDto) => user.email;

/** One account from the whole server, found by browsing or searching. */
export function BulkUserPicker({ selected, onSelect, exclude }: BulkUserPickerProps) {
  const { t } = useTranslation();
  const picker = usePickerQuery();
  const list = usePagedSearch(picker.query, picker.page, accountPages, picker.loadMore);
  const shown = list.rows.filter((user) => !exclude?.has(user.email));
  return (
    <PickerFrame
      searchLabel={t('bulk.pickerSearchUser')}
      query={picker.query}
      onQueryChange={picker.type}
      list={list}
      placeholder={
        <>
          <span className="size-7 shrink-0 animate-pulse rounded-full bg-muted" />
          <span className="h-4 flex-1 animate-pulse rounded bg-muted" />
        </>
      }
      canLoadMore={list.moreOnServer && !list.loading}
      onLoadMore={list.loadMore}
      rows={shown}
      rowKey={userKey}
      rowHeight={ACCOUNT_PICK_ROW_HEIGHT}
    >
      {(user) => <AccountPickRow account={user} selected={user.email === selected} onClick={() => onSelect(user)} />}
    </PickerFrame>
  );
}
