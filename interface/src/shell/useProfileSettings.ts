import { useCallback, useState } from 'react';
import { listProfiles } from '@/connection/commands';
import { useCommandRead } from '@/ipc/useCommandRead';

const DEFAULT_STATS_RANGE_DAYS = 30;

export interface ProfileSettings {
  /** False until the profile list, or its failure, is in. */
  loaded: boolean;
  diskCapacityBytes: number | null;
  statsRangeDays: number;
  /** Follows a range choice the server page has stored, so the tab starts from it next time. */
  rememberStatsRange: (days: number) => void;
}

/** The connected profile's stored settings, loaded once per profile; a failure is silent. */
export function useProfileSettings(profileId: string): ProfileSettings {
  // A range chosen since the list was read, until the next reply brings the stored one.
  const [remembered, setRemembered] = useState<{ profileId: string; days: number } | null>(null);
  // A reply for a former profile never shows through.
  const { data: profiles, loading } = useCommandRead(listProfiles, [profileId], {
    blankOnChange: true,
    onData: () => setRemembered(null),
  });
  const profile = profiles?.find((candidate) => candidate.id === profileId);

  const rememberStatsRange = useCallback((days: number) => setRemembered({ profileId, days }), [profileId]);

  return {
    loaded: !loading,
    diskCapacityBytes: profile?.diskCapacityBytes ?? null,
    statsRangeDays:
      remembered?.profileId === profileId ? remembered.days : (profile?.statsRangeDays ?? DEFAULT_STATS_RANGE_DAYS),
    rememberStatsRange,
  };
}
