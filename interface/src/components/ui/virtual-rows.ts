import { useCallback, useRef, type FocusEvent, type Key, type RefObject } from 'react';
import { defaultRangeExtractor, useVirtualizer, type Range, type VirtualItem } from '@tanstack/react-virtual';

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
}

/** A shown item and the empty room between it and the item shown before it. */
export interface SpacedItem {
  item: VirtualItem;
  gapBefore: number;
}

const OVERSCAN = 6;

interface KeptFocus {
  key: Key;
  index: number;
}

// The focused item stays in the document while it is scrolled out of view, so the focus is not
// lost to the page and comes back with it. A sort may move it: it is looked up by key again then.
function withFocused(indexes: number[], range: Range, kept: KeptFocus | null, getKey: (i: number) => Key) {
  if (kept === null) return indexes;
  if (kept.index >= range.count || getKey(kept.index) !== kept.key) {
    let found = -1;
    for (let index = 0; index < range.count && found < 0; index += 1) if (getKey(index) === kept.key) found = index;
    if (found < 0) return indexes;
    kept.index = found;
  }
  if (indexes.includes(kept.index)) return indexes;
  return [...indexes, kept.index].sort((a, b) => a - b);
}

export function useVirtualRows(scrollRef: RefObject<HTMLElement>, options: VirtualRowsOptions) {
  const { count, estimateSize, getKey, horizontal = false, paddingStart = 0 } = options;
  const focused = useRef<KeptFocus | null>(null);
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: () => scrollRef.current,
    estimateSize,
    getItemKey: getKey,
    horizontal,
    paddingStart,
    overscan: OVERSCAN,
    rangeExtractor: (range) => withFocused(defaultRangeExtractor(range), range, focused.current, getKey),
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
