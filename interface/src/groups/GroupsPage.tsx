import type { Group } from './types';

export interface GroupsPageProps {
  onOpenGroup: (group: Group) => void;
}

export function GroupsPage(_props: GroupsPageProps) {
  return null;
}
