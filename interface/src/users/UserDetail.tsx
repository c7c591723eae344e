import { AccountDataCard } from './AccountDataCard';
import { UserGroupsSection } from './UserGroupsSection';
import { UserHeader, type UserDetailProps } from './UserHeader';

const noUnreadableGroups: ReadonlySet<number> = new Set();

export function UserDetail(props: UserDetailProps) {
  return (
    <div className="space-y-4">
      <UserHeader {...props} />
      {/* The account's access panel goes here; its per-group library counts then feed the grants below. */}
      <UserGroupsSection email={props.user.email} grants={null} unknownGroupIds={noUnreadableGroups} />
      <AccountDataCard user={props.user} />
    </div>
  );
}
