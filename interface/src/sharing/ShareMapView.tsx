import { startTransition, useDeferredValue, useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { FileDown, Map as MapIcon } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { IconTile } from '@/components/ui/icon-tile';
import { InlineError } from '@/components/ui/inline-error';
import { ProgressBar } from '@/components/ui/progress-bar';
import { SegmentedSwitch } from '@/components/ui/segmented-switch';
import { WarningNote } from '@/components/ui/warning-note';
import { useLanguage } from '@/i18n/useLanguage';
import { progressView } from '@/ipc/progress';
import { keepTopUnderHeader } from '@/lib/focus-in-view';
import { focusWhenShown } from '@/lib/focus-return';
import { whenIdle, whenSettled } from '@/lib/when-idle';
import { buildAccessGrid, type AccessGrid } from './access-grid';
import { useShareMapStore, type MapMode } from './share-map-store';
import { ShareMapFailures } from './ShareMapFailures';
import { ShareMapFilters } from './ShareMapFilters';
import { prepareGrid, ShareMapGrid } from './ShareMapGrid';
import { filterShareMapRows, sortShareMapRows, type ShareMapFilters as RowFilters } from './share-map-model';
import { ShareMapSummary } from './ShareMapSummary';
import { ShareMapTable } from './ShareMapTable';
import type { ShareMapRow } from './types';
import { useShareMapExport } from './useShareMapExport';

function MessageCard({ text }: { text: string }) {
  return (
    <Card>
      <CardContent className="p-6 text-center text-sm text-muted-foreground">{text}</CardContent>
    </Card>
  );
}

// Where the grid drawn ahead stands: laid out at its place and size, but not painted, out of reach
// of the keys and of a screen reader, and taking no room.
const DRAWN_AHEAD = {
  className: 'invisible absolute left-4 right-4 top-4 h-0 overflow-hidden',
  'aria-hidden': true,
  inert: '',
} as const;
// A pause in the filters' changes after which the grid drawn ahead is drawn again for them.
const FILTERS_SETTLED_MS = 500;

/** The server-wide sharing map: loaded with progress, filtered, shown as a table or a grid, exported. */
export function ShareMapView() {
  const { t } = useTranslation();
  const language = useLanguage();
  // Only what the view shows: an opened group row or a scroll of the table re-renders the table alone.
  const store = useShareMapStore(
    useShallow((state) => ({
      map: state.map,
      loading: state.loading,
      error: state.error,
      loadedAt: state.loadedAt,
      phaseKey: state.phaseKey,
      done: state.done,
      total: state.total,
      mapMode: state.mapMode,
      membersByGroup: state.membersByGroup,
      resolving: state.resolving,
      target: state.target,
      permission: state.permission,
      query: state.query,
      column: state.column,
      ascending: state.ascending,
      load: state.load,
      resolve: state.resolve,
      setMapMode: state.setMapMode,
    })),
  );
  const { map, loading, error, loadedAt, mapMode, membersByGroup, resolving, target, permission, query } = store;
  const { column, ascending, load, resolve, setMapMode } = store;
  const exporting = useShareMapExport();

  // Members are read only for the grid (and the report), once per loaded map. The reading starts once
  // the grid is painted: a first batch landing sooner would have the grid drawn again before it shows.
  useEffect(() => {
    if (mapMode !== 'grid' || !map) return undefined;
    return whenIdle(() => void resolve());
  }, [mapMode, map, resolve]);

  // Sorting the whole map and filtering the sorted rows gives the rows a filter-then-sort gives, but
  // a change of filter then costs one pass, and a sort only reorders numbers (see sortShareMapRows).
  const sorted = useMemo(
    () => (map ? sortShareMapRows(map.rows, column, ascending, language) : []),
    [map, column, ascending, language],
  );
  const filters = useMemo<RowFilters>(() => ({ target, permission, query }), [target, permission, query]);
  const shown = useMemo(() => filterShareMapRows(sorted, filters), [sorted, filters]);
  // The grid takes the filtered rows in the map's order. It is built when it is first shown and kept
  // for this map, filter and members, so going back and forth between the views builds it once. Its
  // rows stay the same list while the filters do, so a grid built again as members arrive reuses
  // what it keeps per list (the libraries, their rows and their order).
  const gridRowsOf = useMemo(() => {
    let filtered: readonly ShareMapRow[] | null = null;
    return () => (filtered ??= map ? filterShareMapRows(map.rows, filters) : []);
  }, [map, filters]);
  // Members arrive in batches just as the grid is first shown: the grid takes each batch as work that
  // may wait, so the switch is drawn first and a batch never holds up a frame the user is waiting for.
  // A new map empties them, and that is taken at once: no grid of it shows the last map's members.
  const deferredMembers = useDeferredValue(membersByGroup);
  const gridMembers = membersByGroup.size === 0 ? membersByGroup : deferredMembers;
  const gridOf = useMemo(() => {
    let built: AccessGrid | null = null;
    return (): AccessGrid | null => {
      if (map && !built) built = buildAccessGrid(gridRowsOf(), gridMembers, language);
      return built;
    };
  }, [map, gridRowsOf, gridMembers, language]);
  const gridShown = mapMode === 'grid';
  // The grid drawn ahead while the table shows, laid out out of sight so that the switch only shows
  // it. It is dropped as the view leaves the table (shown, it is the grid itself) and as the table is
  // shown again: hidden, it would be laid out again on the switch for nothing.
  // It keeps the filters it was drawn for, which its empty cells name, until it is drawn again.
  const [drawnAhead, setDrawnAhead] = useState<{ model: AccessGrid; filters: RowFilters } | null>(null);
  // Whether a grid drawn ahead stands, perhaps for filters since changed: read when the next one is asked for.
  const standsAhead = useRef(false);
  const grid = gridShown ? gridOf() : (drawnAhead?.model ?? null);
  const gridFilters = gridShown ? filters : (drawnAhead?.filters ?? filters);
  // Whether the user switched to the grid, since the grid was last shown.
  const switched = useRef(false);
  const gridHolder = useRef<HTMLDivElement>(null);
  const showMode = (mode: MapMode) => {
    standsAhead.current = false;
    setDrawnAhead(null);
    switched.current = mode === 'grid';
    setMapMode(mode);
  };
  // A switch to the grid scrolls the page so that the grid's box stands under the shell's header,
  // its rows and its own scrollbars in view: the box, as tall as what is free to see, would else run
  // far past the window's foot. It stays there as the lines above it change while groups resolve.
  useLayoutEffect(() => {
    if (!gridShown || !switched.current) return undefined;
    switched.current = false;
    const holder = gridHolder.current;
    const box = holder?.querySelector<HTMLElement>('[data-virtual-scroll]');
    return holder && box ? keepTopUnderHeader(box, holder) : undefined;
  }, [gridShown]);
  // What the first switch to the grid needs is made ahead, once the table is painted and the window
  // is idle: the grid's model (its libraries put in order), its columns' width and its icons, then the
  // grid itself, drawn as work that gives way to anything the user does. A grid drawn ahead for other
  // filters waits for them to settle: out of sight, it is not worth a frame after every key typed.
  useEffect(() => {
    if (mapMode !== 'table' || !map) return undefined;
    const draw = () => {
      const model = gridOf();
      prepareGrid(t, language);
      standsAhead.current = true;
      startTransition(() => setDrawnAhead(model && { model, filters }));
    };
    return standsAhead.current ? whenSettled(draw, FILTERS_SETTLED_MS) : whenIdle(draw);
  }, [mapMode, map, gridOf, filters, t, language]);

  const busy = loading || exporting.running;
  const progress = progressView(store, t, { initialKey: 'shareMap.libraries', soFarKey: 'shareMap.soFar' });
  const modes: ReadonlyArray<{ value: MapMode; label: string }> = [
    { value: 'table', label: t('shareMap.viewTable') },
    { value: 'grid', label: t('shareMap.viewGrid') },
  ];

  const body = () => {
    if (!map) return null;
    if (map.rows.length === 0)
      return <MessageCard text={t(map.failures.length > 0 ? 'shareMap.emptyFailures' : 'shareMap.empty')} />;
    if (shown.length === 0) return <MessageCard text={t('shareMap.noMatch')} />;
    return (
      <Card>
        <CardContent className="relative p-4">
          {!gridShown && <ShareMapTable rows={shown} map={map} membersByGroup={membersByGroup} />}
          {grid && (
            <div ref={gridHolder} {...(gridShown ? {} : DRAWN_AHEAD)}>
              <ShareMapGrid model={grid} resolvedPeopleCount={grid.people.length} filters={gridFilters} />
            </div>
          )}
        </CardContent>
      </Card>
    );
  };

  // A load that drew the map takes the focus to its figures, the top of what it brought, unless the
  // user has moved on from the button meanwhile (to the search, say).
  const summaryId = useId();
  const loadAndShow = async () => {
    const leftAt = document.activeElement;
    await load();
    if (useShareMapStore.getState().error === null) focusWhenShown(() => document.getElementById(summaryId), leftAt);
  };

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="flex items-center gap-3">
          <IconTile variant="reports">
            <MapIcon />
          </IconTile>
          <h2 className="text-xl font-semibold">{t('shareMap.heading')}</h2>
        </div>
        <div className="space-y-1 text-right">
          <div className="flex justify-end gap-2">
            <Button type="button" disabled={busy} onClick={() => void loadAndShow()}>
              {t('shareMap.loadButton')}
            </Button>
            {map && (
              <Button type="button" variant="outline" disabled={busy} onClick={() => void exporting.run()}>
                <FileDown aria-hidden="true" className="size-4" />
                {t('shareMap.exportButton')}
              </Button>
            )}
          </div>
          <p className="text-xs text-muted-foreground">{t('shareMap.loadHint')}</p>
        </div>
      </div>

      {exporting.error !== null && (
        <InlineError form="box" message={`${t('shareMap.exportFailed')} ${exporting.error}`} />
      )}
      {map && <SegmentedSwitch label={t('shareMap.viewSwitch')} options={modes} value={mapMode} onChange={showMode} />}
      {loading && (
        <Card>
          <CardContent className="p-4">
            <ProgressBar {...progress} />
          </CardContent>
        </Card>
      )}
      {error !== null && <InlineError form="box" message={error} />}
      {map && map.failures.length > 0 && <ShareMapFailures failures={map.failures} />}
      {map?.truncated && (
        <WarningNote form="box" role="status">
          {t('shareMap.truncated')}
        </WarningNote>
      )}
      {map && (
        <>
          <ShareMapSummary id={summaryId} map={map} loadedAt={loadedAt} />
          <ShareMapFilters />
          <p className="text-xs text-muted-foreground">{t('shareMap.scopeHint')}</p>
          {resolving && (mapMode === 'grid' || exporting.running) && (
            <p role="status" className="text-sm text-muted-foreground">
              {t('shareMap.gridResolving', resolving)}
            </p>
          )}
        </>
      )}
      {body()}
    </div>
  );
}
