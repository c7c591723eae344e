import { useTranslation } from 'react-i18next';
import { useLanguage } from '@/i18n/useLanguage';
import type { UserDto } from './types';
import { UserRow, type UserRowActions } from './UserRow';

export interface UsersTableProps extends UserRowActions {
  users: UserDto[];
  pendingEmail: string | null;
  /** The moment relative times are counted from; the time of rendering when left out. */
  now?: number;
}

export function UsersTable({ users, pendingEmail, now, ...actions }: UsersTableProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const moment = now ?? Date.now();
  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[52rem] text-left text-sm">
        <thead className="border-b border-border text-xs uppercase tracking-wide text-muted-foreground">
          <tr>
            <th scope="col" className="w-full px-4 py-2 font-semibold">
              {t('users.colUser')}
            </th>
            <th scope="col" className="px-4 py-2 font-semibold">
              {t('users.colStorage')}
            </th>
            <th scope="col" className="whitespace-nowrap px-4 py-2 font-semibold">
              {t('users.colLastActivity')}
            </th>
            <th scope="col" className="px-4 py-2 font-semibold">
              {t('users.colStatus')}
            </th>
            <th scope="col" className="px-4 py-2">
              <span className="sr-only">{t('users.colActions')}</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {users.map((user) => (
            <UserRow
              key={user.email}
              user={user}
              busy={user.email === pendingEmail}
              language={language}
              now={moment}
              {...actions}
            />
          ))}
        </tbody>
      </table>
    </div>
  );
}
