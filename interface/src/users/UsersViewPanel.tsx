import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { accountLabelOf } from '@/lib/identity';
import { isSelfAccount } from './account';
import { DeleteUserPanel } from './DeleteUserPanel';
import { userDetailSections } from './detail-sections';
import { ResetPasswordPanel } from './ResetPasswordPanel';
import { useUsersStore } from './store';
import { UserDetail } from './UserDetail';
import { UserForm } from './UserForm';
import type { UserRowActionsState } from './useUserRowActions';
import { useOwnEmail } from './useOwnEmail';
import { listView, type UsersViewState } from './useUsersView';

export interface UsersViewPanelProps {
  view: UsersViewState;
  actions: UserRowActionsState;
}

/** The panel of the view in use: a form, an account's panel or its detail; nothing for the list. */
export function UsersViewPanel({ view: state, actions }: UsersViewPanelProps) {
  const { t } = useTranslation();
  const refresh = useUsersStore((store) => store.refresh);
  const ownEmail = useOwnEmail();
  const { view, show, back, detailUser } = state;
  const { pendingEmail, setActive, setAdmin } = actions;

  switch (view.kind) {
    case 'create':
      return (
        <UserForm
          initial={null}
          onDone={async () => {
            await refresh();
            show(listView);
          }}
          onCancel={() => show(listView)}
        />
      );
    case 'edit':
      return (
        <UserForm
          key={view.user.email}
          initial={view.user}
          onDone={async () => {
            await refresh();
            back(view.user, view.from);
          }}
          onCancel={() => back(view.user, view.from)}
        />
      );
    case 'delete':
      return (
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
      );
    case 'reset':
      return <ResetPasswordPanel key={view.user.email} user={view.user} onClose={() => back(view.user, view.from)} />;
    case 'detail':
      if (detailUser === undefined) return null;
      return (
        <UserDetail
          user={detailUser}
          busy={pendingEmail === detailUser.email}
          selfAccount={isSelfAccount(detailUser, ownEmail)}
          onBack={() => show(listView)}
          onEdit={() => show({ kind: 'edit', user: detailUser, from: 'detail' })}
          onReset={() => show({ kind: 'reset', user: detailUser, from: 'detail' })}
          onToggleActive={() => void setActive(detailUser, !detailUser.isActive)}
          onToggleAdmin={() =>
            detailUser.isStaff ? void setAdmin(detailUser, false) : state.setGrantTarget(detailUser)
          }
          onDelete={() => show({ kind: 'delete', user: detailUser, from: 'detail' })}
          onOffboard={() => show({ kind: 'offboard', user: detailUser })}
        />
      );
    case 'offboard': {
      const OffboardWizard = userDetailSections.offboard;
      if (OffboardWizard === null) return null;
      return (
        <OffboardWizard
          key={view.user.email}
          user={view.user}
          onClose={async () => {
            await refresh();
            show({ kind: 'detail', email: view.user.email });
          }}
        />
      );
    }
    case 'onboard': {
      const OnboardWizard = userDetailSections.onboard;
      if (OnboardWizard === null) return null;
      return (
        <OnboardWizard
          onClose={async () => {
            await refresh();
            show(listView);
          }}
        />
      );
    }
    case 'list':
      return null;
  }
}
