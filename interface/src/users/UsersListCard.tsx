import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import type { UserDto } from './types';
import type { UserRowActions } from './UserRow';
import { UsersTable } from './UsersTable';

const PLACEHOLDER_ROWS = 6;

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
        <div role="status" aria-busy="true" aria-label={t('users.loading')} className="divide-y divide-border">
          {Array.from({ length: PLACEHOLDER_ROWS }, (_, index) => (
            <div key={index} className="flex items-center gap-3 px-4 py-3">
              <div className="size-8 animate-pulse rounded-full bg-muted" />
              <div className="h-4 w-1/3 animate-pulse rounded bg-muted" />
            </div>
          ))}
        </div>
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
