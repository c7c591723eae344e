import { AccountDataCard } from './AccountDataCard';
import { userDetailSections } from './detail-sections';
import { UserGroupsSection } from './UserGroupsSection';
import { UserHeader, type UserDetailProps } from './UserHeader';

export function UserDetail(props: UserDetailProps) {
  const UserAccessSection = userDetailSections.access;
  const groups = (grants: ReadonlyMap<number, number> | null, unknownGroupIds: ReadonlySet<number>) => (
    <UserGroupsSection email={props.user.email} grants={grants} unknownGroupIds={unknownGroupIds} />
  );
  return (
    <div className="space-y-4">
      <UserHeader {...props} />
      {UserAccessSection ? <UserAccessSection user={props.user}>{groups}</UserAccessSection> : groups(null, new Set())}
      <AccountDataCard user={props.user} />
    </div>
  );
}
