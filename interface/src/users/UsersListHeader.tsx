import { UserCheck, UserPlus, Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { PageTitle } from '@/components/ui/page-title';
import { LIST_SEARCH_WIDTH, SearchInput } from '@/components/ui/search-input';

export interface UsersListHeaderProps {
  /** The active search, trimmed; empty while the list is shown. */
  query: string;
  totalCount: number;
  searchText: string;
  onSearchChange: (text: string) => void;
  onAdd: () => void;
  onOnboard: () => void;
}

export function UsersListHeader({
  query,
  totalCount,
  searchText,
  onSearchChange,
  onAdd,
  onOnboard,
}: UsersListHeaderProps) {
  const { t } = useTranslation();
  return (
    <PageTitle
      icon={Users}
      variant="users"
      title={t('users.heading')}
      note={query !== '' ? t('users.matchCount', { count: totalCount }) : t('users.total', { count: totalCount })}
    >
      <div className="flex flex-wrap items-center gap-2">
        <SearchInput
          label={t('users.search')}
          boxClassName={LIST_SEARCH_WIDTH}
          value={searchText}
          onChange={(event) => onSearchChange(event.target.value)}
        />
        <Button type="button" variant="outline" onClick={onOnboard}>
          <UserCheck className="size-4" aria-hidden="true" />
          {t('bulk.onboardAction')}
        </Button>
        <Button type="button" onClick={onAdd}>
          <UserPlus className="size-4" aria-hidden="true" />
          {t('users.add')}
        </Button>
      </div>
    </PageTitle>
  );
}
