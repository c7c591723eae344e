import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
import { useIndexKey } from '@/components/ui/virtual-rows';
import { useLanguage } from '@/i18n/useLanguage';
import type { UserDto } from './types';
import { UserRow, type UserRowActions } from './UserRow';

export interface UsersTableProps extends UserRowActions {
  users: UserDto[];
  pendingEmail: string | null;
  /** The moment relative times are counted from; the time of rendering when left out. */
  now?: number;
}

const userKey = (user: UserDto) => user.email;

export function UsersTable({ users, pendingEmail, now, ...actions }: UsersTableProps) {
  const { t } = useTranslation();
  const getKey = useIndexKey(users, userKey);
  const language = useLanguage();
  const moment = now ?? Date.now();
  return (
    <DataTable
      minWidth="52rem"
      // Fixed widths, the account's column taking the rest: the columns stand still whatever the rows
      // in view hold (a quota bar or none, a long relative time), as rows come and go with a scroll.
      layout="fixed"
      columns={[
        { key: 'user', label: t('users.colUser') },
        { key: 'storage', label: t('users.colStorage'), width: '12rem' },
        { key: 'lastActivity', label: t('users.colLastActivity'), nowrap: true, width: '9rem' },
        { key: 'status', label: t('users.colStatus'), width: '7rem' },
        // Five icon buttons side by side.
        { key: 'actions', label: t('users.colActions'), srOnly: true, width: '14rem' },
      ]}
      virtual={{
        label: t('users.heading'),
        count: users.length,
        estimateSize: () => ROW_HEIGHT.regular,
        getKey,
        renderRow: (index, place) => {
          const user = users[index]!;
          return (
            <UserRow
              user={user}
              busy={user.email === pendingEmail}
              language={language}
              now={moment}
              place={place}
              {...actions}
            />
          );
        },
      }}
    />
  );
}
