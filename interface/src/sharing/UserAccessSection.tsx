import type { ReactNode } from 'react';
import { groupLibraryCounts } from './access';
import { AccessPanel } from './AccessPanel';
import { useUserAccess } from './useUserAccess';

export interface UserAccessSectionProps {
  user: { email: string; name: string };
  /** The groups section, handed the libraries per group (null while unknown) and the unreadable groups. */
  children: (grants: ReadonlyMap<number, number> | null, unknownGroupIds: ReadonlySet<number>) => ReactNode;
}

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
