import { UserAccessSection } from '@/sharing/UserAccessSection';
import { AccountDataCard } from './AccountDataCard';
import { UserGroupsSection } from './UserGroupsSection';
import { UserHeader, type UserDetailProps } from './UserHeader';

export function UserDetail(props: UserDetailProps) {
  return (
    <div className="space-y-4">
      <UserHeader {...props} />
      <UserAccessSection user={props.user}>
        {(grants, unknownGroupIds) => (
          <UserGroupsSection email={props.user.email} grants={grants} unknownGroupIds={unknownGroupIds} />
        )}
      </UserAccessSection>
      <AccountDataCard user={props.user} />
    </div>
  );
}
