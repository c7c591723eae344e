import { useCallback, useRef, type FocusEvent, type Key, type KeyboardEvent, type RefObject } from 'react';
import { defaultRangeExtractor, useVirtualizer, type Range, type VirtualItem } from '@tanstack/react-virtual';
import { cn } from '@/lib/cn';
import { routeWheelThroughWindow } from '@/lib/window-wheel';

// The windowing of the kit's long lists: only the items in a scroll box's view (and a few around
// them) are in the document; the space of the others is held by spacers. `DataTable`'s virtual mode
// and the sharing grid's two axes are built on it.

export interface VirtualRowsOptions {
  count: number;
  /** An item's size in pixels before it is measured (rows are measured once shown). */
  estimateSize: (index: number) => number;
  /** A stable identity per index, so a measured size and a kept focus follow the item through a sort. */
  getKey: (index: number) => Key;
  horizontal?: boolean;
  /** Room at the start of the box that the items scroll under: a sticky header row or column. */
  paddingStart?: number;
  /** Items kept in the document wherever the box is scrolled, so that what they hold (a loaded list) lives on. */
  keptIndexes?: readonly number[];
  /** Items drawn beyond each end of the view; fewer where every item is costly to draw (a grid's columns). */
  overscan?: number;
  /** The box's height cap, so that the first render already holds the items in view (see `firstRect`). */
  box?: VirtualBoxHeight;
}

/** A shown item and the empty room between it and the item shown before it. */
export interface SpacedItem {
  item: VirtualItem;
  gapBefore: number;
}

const OVERSCAN = 6;

/** A virtual scroll box's height: short beside other content, tall where the list is the page's body. */
export const VIRTUAL_BOX_HEIGHT = { short: 'max-h-56', tall: 'max-h-[70vh]' } as const;
export type VirtualBoxHeight = keyof typeof VIRTUAL_BOX_HEIGHT;

// The caps above in pixels, for the window the box is drawn in.
const BOX_CAP_PX: Readonly<Record<VirtualBoxHeight, () => number>> = {
  short: () => 224,
  tall: () => window.innerHeight * 0.7,
};

// The box's size before it is laid out: as wide as the window and as tall as its cap, which it fills
// once its items run past it. Without it the first render holds no item, and the items in view come
// only with a second render and layout after the box is measured.
function firstRect(box: VirtualBoxHeight | undefined) {
  if (box === undefined) return undefined;
  return { width: window.innerWidth, height: BOX_CAP_PX[box]() };
}

// Where the paging keys take a focused box. The window leaves them to the page for a box that holds
// no text field, so the box moves itself; a control inside it keeps its own keys.
const KEY_SCROLL: Readonly<Record<string, (box: HTMLElement) => number>> = {
  Home: () => 0,
  End: (box) => box.scrollHeight,
  PageUp: (box) => box.scrollTop - box.clientHeight * 0.9,
  PageDown: (box) => box.scrollTop + box.clientHeight * 0.9,
};

function scrollByKey(event: KeyboardEvent<HTMLElement>) {
  const target = KEY_SCROLL[event.key];
  if (event.target !== event.currentTarget || target === undefined) return;
  event.preventDefault();
  event.currentTarget.scrollTop = target(event.currentTarget);
}

/** The kit's focus ring on a box that takes the focus to be scrolled by the keys: the engine's own
 * ring is too faint on white. */
export const SCROLL_BOX_RING = 'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring';

/** What makes an element a virtual list's scroll box: named, and scrolled by the keyboard once focused. */
export function virtualBoxProps(label: string, className: string) {
  return {
    role: 'region',
    'aria-label': label,
    tabIndex: 0,
    'data-virtual-scroll': '',
    onKeyDown: scrollByKey,
    className: cn(SCROLL_BOX_RING, className),
  } as const;
}

interface KeptFocus {
  key: Key;
  index: number;
}

// The focused item stays in the document while it is scrolled out of view, so the focus is not
// lost to the page and comes back with it. A sort may move it: it is looked up by key again then.
function focusedIndex(range: Range, kept: KeptFocus | null, getKey: (i: number) => Key): number[] {
  if (kept === null) return [];
  if (kept.index >= range.count || getKey(kept.index) !== kept.key) {
    let found = -1;
    for (let index = 0; index < range.count && found < 0; index += 1) if (getKey(index) === kept.key) found = index;
    if (found < 0) return [];
    kept.index = found;
  }
  return [kept.index];
}

function withKept(indexes: number[], kept: readonly number[]): number[] {
  const extra = kept.filter((index) => !indexes.includes(index));
  return extra.length === 0 ? indexes : [...indexes, ...new Set(extra)].sort((a, b) => a - b);
}

const NONE_KEPT: readonly number[] = [];

/**
 * A `getKey` over an array that stays the same function while the array is the same one (give
 * `keyOf` from outside the component), so that a render which changes no row lays out nothing.
 */
export function useIndexKey<T>(rows: readonly T[], keyOf: (row: T, index: number) => Key) {
  return useCallback((index: number) => keyOf(rows[index] as T, index), [rows, keyOf]);
}

// The virtualizer lays out every item again whenever `getKey` is a new function, and works out its
// range again for a new `rangeExtractor`: callers keep `getKey` while their list is the same
// (`useIndexKey`), so that a scroll costs only the items it shows.
export function useVirtualRows(scrollRef: RefObject<HTMLElement>, options: VirtualRowsOptions) {
  const { count, estimateSize, getKey, horizontal = false, paddingStart = 0, keptIndexes = NONE_KEPT } = options;
  const { overscan = OVERSCAN, box } = options;
  const focused = useRef<KeptFocus | null>(null);
  const rangeExtractor = useCallback(
    (range: Range) =>
      withKept(defaultRangeExtractor(range), [
        ...focusedIndex(range, focused.current, getKey),
        ...keptIndexes.filter((index) => index < range.count),
      ]),
    [getKey, keptIndexes],
  );
  const virtualizer = useVirtualizer({
    count,
    // The wheel listener it adds to the box goes through the window's, which costs the page no restyle.
    getScrollElement: () => scrollRef.current && routeWheelThroughWindow(scrollRef.current),
    estimateSize,
    getItemKey: getKey,
    horizontal,
    paddingStart,
    overscan,
    rangeExtractor,
    initialRect: firstRect(box),
  });

  // Focus events bubble in React: the container of the items records which one holds the focus.
  const onFocus = useCallback(
    (event: FocusEvent<HTMLElement>) => {
      const item = event.target.closest<HTMLElement>('[data-index]');
      if (item === null || !event.currentTarget.contains(item)) return;
      const index = Number(item.dataset.index);
      focused.current = { key: getKey(index), index };
    },
    [getKey],
  );
  const onBlur = useCallback((event: FocusEvent<HTMLElement>) => {
    if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget))
      focused.current = null;
  }, []);

  const shown = virtualizer.getVirtualItems();
  const items: SpacedItem[] = [];
  let end = paddingStart;
  for (const item of shown) {
    items.push({ item, gapBefore: Math.max(0, item.start - end) });
    end = item.end;
  }
  const gapAfter = Math.max(0, virtualizer.getTotalSize() - end);
  return { virtualizer, items, gapAfter, focusHandlers: { onFocus, onBlur } };
}
