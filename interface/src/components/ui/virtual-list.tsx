import { useCallback, useRef, type Key, type ReactNode } from 'react';
import { cn } from '@/lib/cn';
import { useDrawnRows } from './drawn-rows';
import { useIndexKey, useVirtualRows, virtualBoxProps } from './virtual-rows';

// A list of the kit that can run to thousands of items: it scrolls in a box of its own and only the
// items in view are in the document, each telling screen readers the list's full length
// (`aria-setsize`) and its own place (`aria-posinset`). Its box, once focused, moves by Home, End,
// Page Up and Page Down, as a virtual table's does. A focused item stays rendered while it is
// scrolled out of view. An item's content is drawn as it comes into view and kept while `children`
// and `items` are the same, so a scroll draws only the items it brings in. The table's counterpart is
// `DataTable`'s virtual mode.

export interface VirtualListProps<T> {
  items: readonly T[];
  /** A key that stays with its item whatever the list around it does (its place, for a list that never reorders). */
  itemKey: (item: T, index: number) => Key;
  /** One item's height in pixels before it is measured. */
  estimateSize: number;
  /**
   * Whether items are measured once shown; a list whose items all stand one height (their texts cut
   * to one line) keeps `estimateSize` for each, which spares reading the page's layout. By default they are.
   */
  measured?: boolean;
  /** Names the list and its scroll box, which takes the keyboard's focus. */
  label: string;
  /** The scroll box's height cap and frame. */
  boxClassName: string;
  /** The list's own classes; items stand one under another, so space them with padding, not gaps. */
  className?: string;
  itemClassName?: string;
  children: (item: T, index: number) => ReactNode;
}

export function VirtualList<T>({
  items,
  itemKey,
  estimateSize,
  measured = true,
  label,
  boxClassName,
  className,
  itemClassName,
  children,
}: VirtualListProps<T>) {
  const box = useRef<HTMLDivElement>(null);
  const getKey = useIndexKey(items, itemKey);
  const {
    virtualizer,
    items: shown,
    gapAfter,
    focusHandlers,
  } = useVirtualRows(box, {
    count: items.length,
    estimateSize: () => estimateSize,
    getKey,
  });
  const drawItem = useDrawnRows(useCallback((index: number) => children(items[index] as T, index), [children, items]));
  return (
    <div ref={box} {...virtualBoxProps(label, cn('overflow-y-auto', boxClassName))}>
      <ul aria-label={label} className={className} style={{ paddingBottom: gapAfter }} {...focusHandlers}>
        {shown.map(({ item, gapBefore }) => (
          <li
            key={item.key}
            ref={measured ? virtualizer.measureElement : undefined}
            data-index={item.index}
            aria-setsize={items.length}
            aria-posinset={item.index + 1}
            className={itemClassName}
            style={{ marginTop: gapBefore }}
          >
            {drawItem(item.index)}
          </li>
        ))}
      </ul>
    </div>
  );
}
