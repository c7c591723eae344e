import { create } from 'zustand';
import { listAllGroupMembers } from '@/groups/commands';
import { errorMessage } from '@/ipc/errors';
import { applyProgress, type ProgressEvent } from '@/ipc/progress';
import { requestTickets } from '@/lib/request-tickets';
import { listShareMap } from './commands';
import { groupIdsOf, type PermissionFilter, type ShareMapColumn, type TargetFilter } from './share-map-model';
import type { GroupMembersEntry, ShareMap } from './types';

export const MAX_MEMBER_LISTINGS = 4;

export type SharesView = 'map' | 'links';
export type MapMode = 'table' | 'grid';

interface ShareMapData {
  map: ShareMap | null;
  loading: boolean;
  error: string | null;
  /** ISO 8601 in UTC. */
  loadedAt: string | null;
  phaseKey: string | null;
  done: number;
  total: number | null;
  view: SharesView;
  target: TargetFilter;
  permission: PermissionFilter;
  query: string;
  column: ShareMapColumn;
  ascending: boolean;
  expanded: ReadonlySet<string>;
  mapMode: MapMode;
  /** Resolved or failed member lists by group id; a failed group is not asked again until the next map. */
  membersByGroup: ReadonlyMap<number, GroupMembersEntry>;
  resolving: { done: number; total: number } | null;
}

interface ShareMapState extends ShareMapData {
  reset: () => void;
  setView: (view: SharesView) => void;
  setTarget: (target: TargetFilter) => void;
  setPermission: (permission: PermissionFilter) => void;
  setQuery: (query: string) => void;
  setMapMode: (mode: MapMode) => void;
  toggleSort: (column: ShareMapColumn) => void;
  toggleExpanded: (rowKey: string) => void;
  load: () => Promise<void>;
  resolve: () => Promise<void>;
}

const initial = (): ShareMapData => ({
  map: null,
  loading: false,
  error: null,
  loadedAt: null,
  phaseKey: null,
  done: 0,
  total: null,
  view: 'map',
  target: 'all',
  permission: 'all',
  query: '',
  column: 'library',
  ascending: true,
  expanded: new Set(),
  mapMode: 'table',
  membersByGroup: new Map(),
  resolving: null,
});

// A newer load (or a reset) voids an older one's progress and result; a load
// or a reset also voids a running resolution, whose members belong to the old map.
const loads = requestTickets();
const resolutions = requestTickets();

export const useShareMapStore = create<ShareMapState>()((set, get) => ({
  ...initial(),

  reset: () => {
    loads.take();
    resolutions.take();
    set(initial());
  },

  setView: (view) => set({ view }),
  setTarget: (target) => set({ target }),
  setPermission: (permission) => set({ permission }),
  setQuery: (query) => set({ query }),
  setMapMode: (mapMode) => set({ mapMode }),

  toggleSort: (column) =>
    set((state) => (state.column === column ? { ascending: !state.ascending } : { column, ascending: true })),

  toggleExpanded: (rowKey) =>
    set((state) => {
      const expanded = new Set(state.expanded);
      if (!expanded.delete(rowKey)) expanded.add(rowKey);
      return { expanded };
    }),

  load: async () => {
    const ticket = loads.take();
    resolutions.take();
    set({ loading: true, error: null, phaseKey: null, done: 0, total: null, resolving: null });
    const onProgress = (message: ProgressEvent) => {
      if (!loads.isCurrent(ticket)) return;
      set(({ phaseKey, total, done }) => applyProgress({ phaseKey, total, done }, message));
    };
    try {
      const map = await listShareMap(onProgress);
      if (loads.isCurrent(ticket))
        set({ map, loading: false, loadedAt: new Date().toISOString(), membersByGroup: new Map() });
    } catch (failure) {
      if (loads.isCurrent(ticket)) set({ loading: false, error: errorMessage(failure) });
    }
  },

  resolve: async () => {
    const { map, resolving, membersByGroup } = get();
    if (!map || resolving) return;
    const ids = groupIdsOf(map.rows).filter((id) => !membersByGroup.has(id));
    if (ids.length === 0) return;
    const ticket = resolutions.take();
    const total = ids.length;
    set({ resolving: { done: 0, total } });
    const working = new Map(membersByGroup);
    let nextIndex = 0;
    let done = 0;
    // The lists that arrive within one frame are shown together: each new set of members builds the
    // grid again, and a burst of replies would build it once per group before the window paints.
    let showing: number | null = null;
    const show = () => {
      showing = null;
      if (resolutions.isCurrent(ticket)) set({ membersByGroup: new Map(working), resolving: { done, total } });
    };

    // The workers share one index, so each group is asked once.
    const worker = async () => {
      while (nextIndex < ids.length && resolutions.isCurrent(ticket)) {
        const id = ids[nextIndex++]!;
        let entry: GroupMembersEntry;
        try {
          const { members, truncated } = await listAllGroupMembers(id);
          entry = { kind: 'resolved', members, truncated };
        } catch (failure) {
          entry = { kind: 'failed', message: errorMessage(failure) };
        }
        if (!resolutions.isCurrent(ticket)) return;
        working.set(id, entry);
        done += 1;
        showing ??= requestAnimationFrame(show);
      }
    };
    await Promise.all(Array.from({ length: Math.min(MAX_MEMBER_LISTINGS, total) }, worker));
    if (showing !== null) cancelAnimationFrame(showing);
    if (resolutions.isCurrent(ticket)) set({ membersByGroup: new Map(working), resolving: null });
  },
}));
