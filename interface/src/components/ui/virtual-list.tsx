import { useCallback, useMemo, useRef, useState, type FocusEvent, type Key, type ReactNode } from 'react';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { cn } from '@/lib/cn';

export interface VirtualListProps<T> {
  items: readonly T[];
  /** A key that stays with its item whatever the list around it does (its place, for a list that never reorders). */
  itemKey: (item: T, index: number) => Key;
  /** One item's height in pixels before it is measured. */
  estimateSize: number;
  /** Named for screen readers, as the list it stands for. */
  label?: string;
  /** The scrolling box around the list: its height cap and frame. */
  boxClassName: string;
  /** The list's own classes; items stand one under another, so use padding, not gaps. */
  className?: string;
  /** The classes of each item. */
  itemClassName?: string;
  children: (item: T, index: number) => ReactNode;
}

// Rows beyond the box on either side, so a short scroll or a keyboard step finds its row drawn.
const OVERSCAN = 6;

/**
 * A list as long as the server's data that puts only the items in view into the document. Screen
 * readers are told the whole length (`aria-setsize`) and each item's place (`aria-posinset`); the
 * item holding the focus stays in the document while it is scrolled out of view, so the focus is
 * not lost and is where it was when the item scrolls back.
 */
export function VirtualList<T>({
  items,
  itemKey,
  estimateSize,
  label,
  boxClassName,
  className,
  itemClassName,
  children,
}: VirtualListProps<T>) {
  const boxRef = useRef<HTMLDivElement>(null);
  const [focusedKey, setFocusedKey] = useState<Key | null>(null);
  const keys = useMemo(() => items.map((item, index) => itemKey(item, index)), [items, itemKey]);
  const indexOfKey = useMemo(() => new Map(keys.map((key, index) => [key, index])), [keys]);
  const focusedIndex = focusedKey === null ? undefined : indexOfKey.get(focusedKey);

  const rangeExtractor = useCallback(
    (range: Range) => {
      const shown = defaultRangeExtractor(range);
      if (focusedIndex === undefined || shown.includes(focusedIndex)) return shown;
      return [...shown, focusedIndex].sort((a, b) => a - b);
    },
    [focusedIndex],
  );

  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => boxRef.current,
    estimateSize: () => estimateSize,
    getItemKey: (index) => keys[index] ?? index,
    overscan: OVERSCAN,
    rangeExtractor,
  });

  const onFocus = (event: FocusEvent<HTMLUListElement>) => {
    const item = (event.target as Element).closest<HTMLElement>('[data-index]');
    const index = item === null ? undefined : Number(item.dataset.index);
    if (index !== undefined && keys[index] !== undefined) setFocusedKey(keys[index]);
  };
  const onBlur = (event: FocusEvent<HTMLUListElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocusedKey(null);
  };

  return (
    <div ref={boxRef} className={cn('overflow-y-auto', boxClassName)}>
      <ul
        aria-label={label}
        className={cn('relative', className)}
        style={{ height: virtualizer.getTotalSize() }}
        onFocus={onFocus}
        onBlur={onBlur}
      >
        {virtualizer.getVirtualItems().map((row) => (
          <li
            key={row.key}
            data-index={row.index}
            ref={virtualizer.measureElement}
            aria-setsize={items.length}
            aria-posinset={row.index + 1}
            className={cn('absolute inset-x-0 top-0', itemClassName)}
            style={{ transform: `translateY(${row.start}px)` }}
          >
            {children(items[row.index] as T, row.index)}
          </li>
        ))}
      </ul>
    </div>
  );
}
