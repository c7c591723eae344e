import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import type { UserDto } from './types';
import type { UserRowActions } from './UserRow';
import { UsersTable } from './UsersTable';

export interface UsersListCardProps extends UserRowActions {
  users: UserDto[];
  query: string;
  loading: boolean;
  failed: boolean;
  pendingEmail: string | null;
}

/** The list's card: placeholder rows while loading, nothing after a failure, else the table or why it is empty. */
export function UsersListCard({ users, query, loading, failed, pendingEmail, ...actions }: UsersListCardProps) {
  const { t } = useTranslation();
  return (
    <Card>
      {loading ? (
        <PlaceholderRows label={t('users.loading')} />
      ) : failed ? null : users.length === 0 ? (
        <p className="px-4 py-8 text-center text-sm text-muted-foreground">
          {query !== '' ? t('users.emptySearch', { query }) : t('users.empty')}
        </p>
      ) : (
        <UsersTable users={users} pendingEmail={pendingEmail} {...actions} />
      )}
    </Card>
  );
}
