import { useCallback, useEffect, useState } from 'react';
import { listProfiles } from '@/connection/commands';

const DEFAULT_STATS_RANGE_DAYS = 30;

export interface ProfileSettings {
  /** False until the profile list, or its failure, is in. */
  loaded: boolean;
  diskCapacityBytes: number | null;
  statsRangeDays: number;
  /** Follows a range choice the server page has stored, so the tab starts from it next time. */
  rememberStatsRange: (days: number) => void;
}

type StoredSettings = Omit<ProfileSettings, 'rememberStatsRange'>;

const defaults: StoredSettings = { loaded: false, diskCapacityBytes: null, statsRangeDays: DEFAULT_STATS_RANGE_DAYS };

/** The connected profile's stored settings, loaded once per profile; a failure is silent. */
export function useProfileSettings(profileId: string): ProfileSettings {
  const [settings, setSettings] = useState<StoredSettings & { profileId: string }>({ ...defaults, profileId });

  useEffect(() => {
    let mounted = true;
    setSettings({ ...defaults, profileId });
    listProfiles().then(
      (profiles) => {
        if (!mounted) return;
        const profile = profiles.find((candidate) => candidate.id === profileId);
        setSettings({
          profileId,
          loaded: true,
          diskCapacityBytes: profile?.diskCapacityBytes ?? null,
          statsRangeDays: profile?.statsRangeDays ?? DEFAULT_STATS_RANGE_DAYS,
        });
      },
      () => {
        if (mounted) setSettings({ ...defaults, profileId, loaded: true });
      },
    );
    return () => {
      mounted = false;
    };
  }, [profileId]);

  const rememberStatsRange = useCallback(
    (days: number) =>
      setSettings((current) => (current.profileId === profileId ? { ...current, statsRangeDays: days } : current)),
    [profileId],
  );

  // A reply for a former profile never shows through.
  return { ...(settings.profileId === profileId ? settings : defaults), rememberStatsRange };
}
