import type { ConnectedSession } from '@/connection/types';
import type { Group } from '@/groups/types';
import {
  GroupDetail,
  GroupsPage,
  LibrariesPage,
  NasPage,
  ServerOverviewPage,
  SharesPage,
  SystemLibraryPage,
  UsersPage,
} from './area-pages';
import type { ShellTabKey } from './tabs';
import type { ProfileSettings } from './useProfileSettings';

export interface TabPageProps {
  tab: ShellTabKey;
  session: ConnectedSession;
  settings: ProfileSettings;
  openGroup: Group | null;
  onOpenGroup: (group: Group) => void;
  onCloseGroup: () => void;
}

/**
 * Only the active tab's page exists; what outlives a switch lives in the area's store.
 * The pages are loaded on first use, so the caller wraps this in a Suspense boundary.
 */
export function TabPage({ tab, session, settings, openGroup, onOpenGroup, onCloseGroup }: TabPageProps) {
  switch (tab) {
    case 'server':
      // The server page takes its starting range when it mounts, so it waits for the profile's.
      return settings.loaded ? (
        <ServerOverviewPage
          session={session}
          diskCapacityBytes={settings.diskCapacityBytes}
          statsRangeDays={settings.statsRangeDays}
          onStatsRangeSaved={settings.rememberStatsRange}
        />
      ) : null;
    case 'users':
      return <UsersPage />;
    case 'groups':
      return openGroup ? (
        <GroupDetail group={openGroup} onBack={onCloseGroup} />
      ) : (
        <GroupsPage onOpenGroup={onOpenGroup} />
      );
    case 'libraries':
      return <LibrariesPage />;
    case 'shares':
      return <SharesPage />;
    case 'systemLibrary':
      return <SystemLibraryPage />;
    case 'nas':
      return <NasPage />;
  }
}
