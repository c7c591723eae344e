import { useEffect, useRef, useState } from 'react';
import { UserPlus, Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { IconTile } from '@/components/ui/icon-tile';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { accountLabelOf } from '@/lib/identity';
import { isSelfAccount } from './account';
import { updateUser } from './commands';
import { DeleteUserPanel } from './DeleteUserPanel';
import { GrantAdminConfirm } from './GrantAdminConfirm';
import { ResetPasswordPanel } from './ResetPasswordPanel';
import { useUsersStore } from './store';
import type { UserDto } from './types';
import { useOwnEmail } from './useOwnEmail';
import { UserDetail } from './UserDetail';
import { UserForm } from './UserForm';
import { UsersPaging } from './UsersPaging';
import { UsersTable } from './UsersTable';

const SEARCH_DELAY_MS = 350;
const PLACEHOLDER_ROWS = 6;

type Origin = 'list' | 'detail';

type View =
  | { kind: 'list' }
  | { kind: 'create' }
  | { kind: 'edit' | 'delete' | 'reset'; user: UserDto; from: Origin }
  | { kind: 'detail'; email: string };

const listView: View = { kind: 'list' };

export function UsersPage() {
  const { t } = useTranslation();
  const { users, totalCount, page, perPage, query, loading, error, loadPage, setQuery, refresh } = useUsersStore();
  const ownEmail = useOwnEmail();
  const [searchText, setSearchText] = useState('');
  const searchTyped = useRef(false);
  const [view, setView] = useState<View>(listView);
  const [pendingEmail, setPendingEmail] = useState<string | null>(null);
  const [grantTarget, setGrantTarget] = useState<UserDto | null>(null);
  const [rowError, setRowError] = useState<{ email: string; message: string } | null>(null);

  useEffect(() => {
    void useUsersStore.getState().loadPage(1);
  }, []);

  useEffect(() => {
    if (!searchTyped.current) return;
    const timer = setTimeout(() => {
      if (searchText.trim() !== useUsersStore.getState().query) void setQuery(searchText);
    }, SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [searchText, setQuery]);

  const detailUser = view.kind === 'detail' ? users.find((user) => user.email === view.email) : undefined;
  const detailGone = view.kind === 'detail' && detailUser === undefined;
  useEffect(() => {
    if (detailGone) setView(listView);
  }, [detailGone]);

  const show = (next: View) => {
    setView(next);
    setGrantTarget(null);
  };
  const back = (user: UserDto, from: Origin) => show(from === 'detail' ? { kind: 'detail', email: user.email } : listView);

  // One account's action at a time is marked pending; its failure stays beside the list.
  const runRowAction = async (user: UserDto, action: () => Promise<void>) => {
    setPendingEmail(user.email);
    setRowError(null);
    try {
      await action();
    } catch (failure) {
      setRowError({ email: user.email, message: errorMessage(failure) });
    } finally {
      setPendingEmail(null);
    }
  };

  const setActive = (user: UserDto, active: boolean) =>
    runRowAction(user, async () => {
      await updateUser(user.email, { isActive: active });
      await refresh();
      const name = accountLabelOf(user);
      const done = active ? 'feedback.userActivated' : 'feedback.userDeactivated';
      const undone = active ? 'feedback.userDeactivated' : 'feedback.userActivated';
      notify(t(done, { name }), {
        run: async () => {
          await updateUser(user.email, { isActive: !active });
          await refresh();
        },
        undoneMessage: t(undone, { name }),
      });
    });

  const setAdmin = (user: UserDto, staff: boolean) =>
    runRowAction(user, async () => {
      await updateUser(user.email, { isStaff: staff });
      await refresh();
      const name = accountLabelOf(user);
      if (staff) {
        notify(t('feedback.adminGranted', { name }));
        return;
      }
      notify(t('feedback.adminRevoked', { name }), {
        run: async () => {
          await updateUser(user.email, { isStaff: true });
          await refresh();
        },
        undoneMessage: t('feedback.adminGranted', { name }),
      });
    });

  const rowActions = {
    onDetails: (user: UserDto) => show({ kind: 'detail', email: user.email }),
    onEdit: (user: UserDto) => show({ kind: 'edit', user, from: 'list' }),
    onToggleActive: (user: UserDto) => void setActive(user, !user.isActive),
    onReset: (user: UserDto) => show({ kind: 'reset', user, from: 'list' }),
    onDelete: (user: UserDto) => show({ kind: 'delete', user, from: 'list' }),
  };

  const fullView = view.kind === 'detail';
  const pages = query !== '' ? 1 : Math.max(1, Math.ceil(totalCount / perPage));

  return (
    <div className="space-y-4">
      {view.kind === 'detail' && grantTarget !== null && (
        <GrantAdminConfirm
          name={accountLabelOf(grantTarget)}
          busy={pendingEmail === grantTarget.email}
          onConfirm={() => {
            const target = grantTarget;
            setGrantTarget(null);
            void setAdmin(target, true);
          }}
          onCancel={() => setGrantTarget(null)}
        />
      )}

      {!fullView && (
        <div className="flex flex-wrap items-center justify-between gap-4">
          <div className="flex items-center gap-3">
            <IconTile variant="users">
              <Users />
            </IconTile>
            <div>
              <h2 className="text-xl font-semibold">{t('users.heading')}</h2>
              <p className="text-sm text-muted-foreground">
                {query !== ''
                  ? t('users.matchCount', { count: totalCount })
                  : t('users.total', { count: totalCount })}
              </p>
            </div>
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <Input
              type="search"
              className="w-72"
              aria-label={t('users.search')}
              placeholder={t('users.search')}
              value={searchText}
              onChange={(event) => {
                searchTyped.current = true;
                setSearchText(event.target.value);
              }}
            />
            <Button type="button" onClick={() => show({ kind: 'create' })}>
              <UserPlus className="size-4" aria-hidden="true" />
              {t('users.add')}
            </Button>
          </div>
        </div>
      )}

      {view.kind === 'create' && (
        <UserForm
          initial={null}
          onDone={async () => {
            await refresh();
            show(listView);
          }}
          onCancel={() => show(listView)}
        />
      )}
      {view.kind === 'edit' && (
        <UserForm
          key={view.user.email}
          initial={view.user}
          onDone={async () => {
            await refresh();
            back(view.user, view.from);
          }}
          onCancel={() => back(view.user, view.from)}
        />
      )}
      {view.kind === 'delete' && (
        <DeleteUserPanel
          key={view.user.email}
          user={view.user}
          onDone={async () => {
            notify(t('feedback.userDeleted', { name: accountLabelOf(view.user) }));
            await refresh();
            show(listView);
          }}
          onCancel={() => back(view.user, view.from)}
          onDeactivateInstead={() => {
            back(view.user, view.from);
            void setActive(view.user, false);
          }}
        />
      )}
      {view.kind === 'reset' && (
        <ResetPasswordPanel key={view.user.email} user={view.user} onClose={() => back(view.user, view.from)} />
      )}
      {detailUser !== undefined && (
        <UserDetail
          user={detailUser}
          busy={pendingEmail === detailUser.email}
          selfAccount={isSelfAccount(detailUser, ownEmail)}
          onBack={() => show(listView)}
          onEdit={() => show({ kind: 'edit', user: detailUser, from: 'detail' })}
          onReset={() => show({ kind: 'reset', user: detailUser, from: 'detail' })}
          onToggleActive={() => void setActive(detailUser, !detailUser.isActive)}
          onToggleAdmin={() => (detailUser.isStaff ? void setAdmin(detailUser, false) : setGrantTarget(detailUser))}
          onDelete={() => show({ kind: 'delete', user: detailUser, from: 'detail' })}
        />
      )}

      {!fullView && error !== null && <InlineError message={error} form="box" />}
      {rowError !== null && (!fullView || rowError.email === detailUser?.email) && (
        <InlineError message={rowError.message} form="box" />
      )}

      {!fullView && (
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
          ) : error !== null ? null : users.length === 0 ? (
            <p className="px-4 py-8 text-center text-sm text-muted-foreground">
              {query !== '' ? t('users.emptySearch', { query }) : t('users.empty')}
            </p>
          ) : (
            <UsersTable users={users} pendingEmail={pendingEmail} {...rowActions} />
          )}
        </Card>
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
