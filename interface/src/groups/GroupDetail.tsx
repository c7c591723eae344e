import type { Group } from './types';

export interface GroupDetailProps {
  group: Group;
  onBack: () => void;
}

export function GroupDetail(_props: GroupDetailProps) {
  return null;
}
