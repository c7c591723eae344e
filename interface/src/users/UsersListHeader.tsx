import { UserPlus, Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { PageTitle } from '@/components/ui/page-title';
import { Input } from '@/components/ui/input';

export interface UsersListHeaderProps {
  /** The active search, trimmed; empty while the list is shown. */
  query: string;
  totalCount: number;
  searchText: string;
  onSearchChange: (text: string) => void;
  onAdd: () => void;
}

export function UsersListHeader({ query, totalCount, searchText, onSearchChange, onAdd }: UsersListHeaderProps) {
  const { t } = useTranslation();
  return (
    <PageTitle
      icon={Users}
      variant="users"
      title={t('users.heading')}
      note={query !== '' ? t('users.matchCount', { count: totalCount }) : t('users.total', { count: totalCount })}
    >
      <div className="flex flex-wrap items-center gap-2">
        <Input
          type="search"
          className="w-72"
          aria-label={t('users.search')}
          placeholder={t('users.search')}
          value={searchText}
          onChange={(event) => onSearchChange(event.target.value)}
        />
        <Button type="button" onClick={onAdd}>
          <UserPlus className="size-4" aria-hidden="true" />
          {t('users.add')}
        </Button>
      </div>
    </PageTitle>
  );
}
