import {
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  type FocusEvent,
  type Key,
  type KeyboardEvent,
  type RefObject,
} from 'react';
import {
  defaultRangeExtractor,
  useVirtualizer,
  useWindowVirtualizer,
  type Range,
  type VirtualItem,
  type Virtualizer,
} from '@tanstack/react-virtual';
import { cn } from '@/lib/cn';
import { shellRoom } from '@/lib/focus-in-view';
import { routeWheelThroughWindow } from '@/lib/window-wheel';

// The windowing of the kit's long lists: only the items in view (and a few around them) are in the
// document; the space of the others is held by spacers. A list scrolls with the page
// (`usePageRows`), so a page has one scrollbar; only what needs two axes of its own, the sharing
// grid, or a short list beside other content, scrolls in a box (`useVirtualRows`).

export interface VirtualRowsOptions {
  count: number;
  /** An item's size in pixels before it is measured (rows are measured once shown). */
  estimateSize: (index: number) => number;
  /** A stable identity per index, so a measured size and a kept focus follow the item through a sort. */
  getKey: (index: number) => Key;
  /** Items kept in the document wherever the box is scrolled, so that what they hold (a loaded list) lives on. */
  keptIndexes?: readonly number[];
  /** Items drawn beyond each end of the view; fewer where every item is costly to draw (a grid's columns). */
  overscan?: number;
}

export interface VirtualBoxOptions extends VirtualRowsOptions {
  horizontal?: boolean;
  /** Room at the start of the box that the items scroll under: a sticky header row or column. */
  paddingStart?: number;
  /** The box's height cap, so that the first render already holds the items in view (see `firstRect`). */
  box?: VirtualBoxHeight;
}

/** A shown item and the empty room between it and the item shown before it. */
export interface SpacedItem {
  item: VirtualItem;
  gapBefore: number;
}

/** The items a list shows, as either kind of list hands them to what draws them. */
export interface ShownRows {
  items: SpacedItem[];
  /** The room after the last shown item. */
  gapAfter: number;
  /** Given to a shown item's element, so its size is measured. */
  measureElement: (element: Element | null) => void;
  /** Spread onto the element that holds the items: it keeps the focused one in the document. */
  focusHandlers: {
    onFocus: (event: FocusEvent<HTMLElement>) => void;
    onBlur: (event: FocusEvent<HTMLElement>) => void;
  };
}

const OVERSCAN = 6;

/**
 * A virtual scroll box's height: short beside other content, or the window's free area under the
 * shell's header and above the page's foot (a card's padding and the page's own, 3.25rem), for a box
 * that is the page's last block.
 */
export const VIRTUAL_BOX_HEIGHT = {
  short: 'max-h-56',
  free: 'max-h-[calc(100vh-var(--shell-header,0px)-3.25rem)]',
} as const;
export type VirtualBoxHeight = keyof typeof VIRTUAL_BOX_HEIGHT;

// The caps above in pixels, for the window the box is drawn in.
const BOX_CAP_PX: Readonly<Record<VirtualBoxHeight, () => number>> = {
  short: () => 224,
  free: () => window.innerHeight - shellRoom().top - 52,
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

/**
 * What makes an element a virtual list's scroll box: named, and scrolled by the keyboard once focused.
 * A box whose items take the focus themselves and scroll the box to themselves (a grid's cells) is no
 * tab stop of its own: `itemsFocused`.
 */
export function virtualBoxProps(label: string, className: string, { itemsFocused = false } = {}) {
  const box = { role: 'region', 'aria-label': label, 'data-virtual-scroll': '' } as const;
  if (itemsFocused) return { ...box, className };
  return { ...box, tabIndex: 0, onKeyDown: scrollByKey, className: cn(SCROLL_BOX_RING, className) } as const;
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
function useKeptItems(getKey: (index: number) => Key, keptIndexes: readonly number[]) {
  const focused = useRef<KeptFocus | null>(null);
  const rangeExtractor = useCallback(
    (range: Range) =>
      withKept(defaultRangeExtractor(range), [
        ...focusedIndex(range, focused.current, getKey),
        ...keptIndexes.filter((index) => index < range.count),
      ]),
    [getKey, keptIndexes],
  );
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
  return { rangeExtractor, focusHandlers: { onFocus, onBlur } };
}

// The shown items with the room before each; `start` is where the first item may stand.
function spacedItems<S extends Element | Window>(virtualizer: Virtualizer<S, Element>, start: number) {
  const items: SpacedItem[] = [];
  let end = start;
  for (const item of virtualizer.getVirtualItems()) {
    items.push({ item, gapBefore: Math.max(0, item.start - end) });
    end = item.end;
  }
  const gapAfter = Math.max(0, virtualizer.getTotalSize() + virtualizer.options.scrollMargin - end);
  return { items, gapAfter, measureElement: virtualizer.measureElement };
}

/** Items in a scroll box of their own, on either axis. */
export function useVirtualRows(scrollRef: RefObject<HTMLElement>, options: VirtualBoxOptions) {
  const { count, estimateSize, getKey, horizontal = false, paddingStart = 0, keptIndexes = NONE_KEPT } = options;
  const { overscan = OVERSCAN, box } = options;
  const { rangeExtractor, focusHandlers } = useKeptItems(getKey, keptIndexes);
  const virtualizer = useVirtualizer({
    count,
    // The wheel listener it adds to the box goes through the window's, which costs the page no restyle.
    getScrollElement: () => scrollRef.current && routeWheelThroughWindow(scrollRef.current),
    estimateSize,
    getItemKey: getKey,
    horizontal,
    paddingStart,
    // An item scrolled to stands clear of what covers the box's start, not under it.
    scrollPaddingStart: paddingStart,
    overscan,
    rangeExtractor,
    initialRect: firstRect(box),
  });
  const shown: ShownRows = { ...spacedItems(virtualizer, paddingStart), focusHandlers };
  return { virtualizer, ...shown };
}

// Where the list's first item stands in the page, read as the list mounts and whenever the page's
// height changes: whatever stands above the list (a notice, a filter row) moves it. Not read on
// each render: the list's own rows coming and going would read it again on every scroll.
function usePageOffset(listRef: RefObject<HTMLElement>) {
  const [offset, setOffset] = useState(0);
  useLayoutEffect(() => {
    const read = () => {
      const list = listRef.current;
      if (list !== null) setOffset(Math.round(list.getBoundingClientRect().top + window.scrollY));
    };
    read();
    const observer = new ResizeObserver(read);
    observer.observe(document.body);
    return () => observer.disconnect();
  }, [listRef]);
  return offset;
}

/** Items that scroll with the page: the window is their scroller, `listRef` the element that holds them. */
export function usePageRows(listRef: RefObject<HTMLElement>, options: VirtualRowsOptions): ShownRows {
  const { count, estimateSize, getKey, keptIndexes = NONE_KEPT, overscan = OVERSCAN } = options;
  const { rangeExtractor, focusHandlers } = useKeptItems(getKey, keptIndexes);
  const scrollMargin = usePageOffset(listRef);
  const virtualizer = useWindowVirtualizer({
    count,
    estimateSize,
    getItemKey: getKey,
    overscan,
    rangeExtractor,
    scrollMargin,
    // The window's size from the first render, so that it already holds the items in view.
    initialRect: { width: window.innerWidth, height: window.innerHeight },
  });
  return { ...spacedItems(virtualizer, scrollMargin), focusHandlers };
}
