import { useId, useMemo } from 'react';
import { FolderOpen, Share2, UserRound, UsersRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { StatCard } from '@/components/ui/stat-card';
import { useLanguage } from '@/i18n/useLanguage';
import { formatCount, formatDateTime } from '@/lib/format';
import { distinctTargets, failedLibraryCount } from './share-map-model';
import type { ShareMap } from './types';

export interface ShareMapSummaryProps {
  map: ShareMap;
  loadedAt: string | null;
  id?: string;
}

/** The map's figures; the focus comes here once a load has drawn the map. */
export function ShareMapSummary({ map, loadedAt, id }: ShareMapSummaryProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const figuresId = useId();
  // Counted once per map, not on each sort or filter of the view above.
  const targets = useMemo(() => distinctTargets(map.rows), [map.rows]);
  const when = loadedAt === null ? null : formatDateTime(loadedAt, language);
  const unmeasured = failedLibraryCount(map.failures);
  const cards = [
    { icon: <FolderOpen />, label: t('shareMap.cardLibraries'), value: map.librariesScanned },
    { icon: <Share2 />, label: t('shareMap.cardShares'), value: map.rows.length },
    { icon: <UserRound />, label: t('shareMap.cardUserTargets'), value: targets.users },
    { icon: <UsersRound />, label: t('shareMap.cardGroupTargets'), value: targets.groups },
  ];
  return (
    // The figures describe the region, so a screen reader says them with its name as the focus comes here.
    <section id={id} aria-label={t('shareMap.summary')} aria-describedby={figuresId} className="space-y-2">
      <div id={figuresId} className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-4">
        {cards.map((card) => (
          <StatCard key={card.label} icon={card.icon} label={card.label} value={formatCount(card.value, language)} />
        ))}
      </div>
      {when !== null && (
        <p className="text-xs text-muted-foreground">
          {t('shareMap.refreshedAt', { when })}
          {unmeasured > 0 && ` ${t('shareMap.stampFailures', { count: unmeasured })}`}
        </p>
      )}
    </section>
  );
}
