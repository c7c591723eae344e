import type { ConnectedSession } from '@/connection/types';
import { SystemLibraryPage } from '@/contents/SystemLibraryPage';
import { ServerOverviewPage } from '@/dashboard/ServerOverviewPage';
import { GroupDetail } from '@/groups/GroupDetail';
import { GroupsPage } from '@/groups/GroupsPage';
import type { Group } from '@/groups/types';
import { LibrariesPage } from '@/libraries/LibrariesPage';
import { NasPage } from '@/nas/NasPage';
import { SharesPage } from '@/sharing/SharesPage';
import { UsersPage } from '@/users/UsersPage';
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

/** Only the active tab's page exists; what outlives a switch lives in the area's store. */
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
      return openGroup ? <GroupDetail group={openGroup} onBack={onCloseGroup} /> : <GroupsPage onOpenGroup={onOpenGroup} />;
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
