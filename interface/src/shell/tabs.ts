import { Archive, HardDrive, Library, Link2, Server, Users, UsersRound, type LucideIcon } from 'lucide-react';

export type ShellTabKey = 'server' | 'users' | 'groups' | 'libraries' | 'shares' | 'systemLibrary' | 'nas';

export interface ShellTab {
  key: ShellTabKey;
  icon: LucideIcon;
  labelKey: string;
}

/** The shell's tabs, in order, whatever the server's edition or features. */
export const shellTabs: readonly ShellTab[] = [
  { key: 'server', icon: Server, labelKey: 'shell.serverDetails' },
  { key: 'users', icon: Users, labelKey: 'shell.users' },
  { key: 'groups', icon: UsersRound, labelKey: 'shell.groups' },
  { key: 'libraries', icon: Library, labelKey: 'shell.libraries' },
  { key: 'shares', icon: Link2, labelKey: 'shell.shares' },
  { key: 'systemLibrary', icon: Archive, labelKey: 'shell.systemLibrary' },
  { key: 'nas', icon: HardDrive, labelKey: 'shell.nas' },
];
