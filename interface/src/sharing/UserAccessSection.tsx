import type { UserAccessSectionProps } from '@/users/types';
import { groupLibraryCounts } from './access';
import { AccessPanel } from './AccessPanel';
import { useUserAccess } from './useUserAccess';

/** The user detail view's access panel, and what its groups section learns from the same read. */
export function UserAccessSection({ user, children }: UserAccessSectionProps) {
  const { data, loading, error, reload } = useUserAccess(user.email);
  const known = !loading && error === null && data.groupsError === null;
  const grants = known ? groupLibraryCounts(data.libraries) : null;
  const unknownGroupIds = new Set(data.groupErrors.map((failure) => failure.groupId));
  return (
    <>
      <AccessPanel email={user.email} name={user.name} data={data} loading={loading} error={error} onReload={reload} />
      {children(grants, unknownGroupIds)}
    </>
  );
}
