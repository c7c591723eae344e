import { InlineError } from '@/components/ui/inline-error';
import { accountLabelOf } from '@/lib/identity';
import { GrantAdminConfirm } from './GrantAdminConfirm';
import { useUsersStore } from './store';
import type { UserDto } from './types';
import { UsersListCard } from './UsersListCard';
import { UsersListHeader } from './UsersListHeader';
import { UsersPaging } from './UsersPaging';
import { UsersViewPanel } from './UsersViewPanel';
import { useUserRowActions } from './useUserRowActions';
import { useUsersView } from './useUsersView';

export function UsersPage() {
  const { users, totalCount, page, perPage, query, loading, error, loadPage } = useUsersStore();
  const view = useUsersView();
  const actions = useUserRowActions();
  const { show, detailUser, grantTarget, setGrantTarget } = view;
  const { pendingEmail, rowError, setActive, setAdmin } = actions;

  const rowActions = {
    onDetails: (user: UserDto) => show({ kind: 'detail', email: user.email }),
    onEdit: (user: UserDto) => show({ kind: 'edit', user, from: 'list' }),
    onToggleActive: (user: UserDto) => void setActive(user, !user.isActive),
    onReset: (user: UserDto) => show({ kind: 'reset', user, from: 'list' }),
    onDelete: (user: UserDto) => show({ kind: 'delete', user, from: 'list' }),
  };

  // The detail and the wizards take the whole page; every other view keeps the list under its panel.
  const fullView = ['detail', 'offboard', 'onboard'].includes(view.view.kind);
  const pages = query !== '' ? 1 : Math.max(1, Math.ceil(totalCount / perPage));

  return (
    <div className="space-y-4">
      {fullView && grantTarget !== null && (
        <GrantAdminConfirm
          name={accountLabelOf(grantTarget)}
          busy={pendingEmail === grantTarget.email}
          onConfirm={() => {
            setGrantTarget(null);
            void setAdmin(grantTarget, true);
          }}
          onCancel={() => setGrantTarget(null)}
        />
      )}

      {!fullView && (
        <UsersListHeader
          query={query}
          totalCount={totalCount}
          searchText={view.searchText}
          onSearchChange={view.typeSearch}
          onAdd={() => show({ kind: 'create' })}
          onOnboard={() => show({ kind: 'onboard' })}
        />
      )}

      <UsersViewPanel view={view} actions={actions} />

      {!fullView && error !== null && <InlineError message={error} form="box" />}
      {rowError !== null && (!fullView || rowError.email === detailUser?.email) && (
        <InlineError message={rowError.message} form="box" />
      )}

      {!fullView && (
        <UsersListCard
          users={users}
          query={query}
          loading={loading}
          failed={error !== null}
          pendingEmail={pendingEmail}
          {...rowActions}
        />
      )}

      {!fullView && query === '' && (
        <UsersPaging
          page={page}
          pages={pages}
          perPage={perPage}
          totalCount={totalCount}
          loading={loading}
          onPage={(target) => void loadPage(target)}
        />
      )}
    </div>
  );
}
