import { useTranslation } from 'react-i18next';
import { SegmentedSwitch } from '@/components/ui/segmented-switch';
import { LinksView } from './LinksView';
import { useShareMapStore, type SharesView } from './share-map-store';
import { ShareMapView } from './ShareMapView';

/** The shares tab: the server-wide sharing map or the links; the choice outlives a tab switch. */
export function SharesPage() {
  const { t } = useTranslation();
  const view = useShareMapStore((state) => state.view);
  const setView = useShareMapStore((state) => state.setView);
  const options: ReadonlyArray<{ value: SharesView; label: string }> = [
    { value: 'map', label: t('shares.tabMap') },
    { value: 'links', label: t('shares.tabLinks') },
  ];
  return (
    <div className="space-y-4">
      <SegmentedSwitch label={t('shares.viewLabel')} options={options} value={view} onChange={setView} />
      {view === 'map' ? <ShareMapView /> : <LinksView />}
    </div>
  );
}
