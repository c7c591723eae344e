import { useCallback, useRef, type Key, type ReactNode, type Ref } from 'react';
import { cn } from '@/lib/cn';
import { useDrawnRows } from './drawn-rows';
import {
  useIndexKey,
  usePageRows,
  useVirtualRows,
  virtualBoxProps,
  type ShownRows,
  type VirtualRowsOptions,
} from './virtual-rows';

// A list of the kit that can run to thousands of items: it scrolls with the page (or, given
// `boxClassName`, in a box of its own beside other content) and only the items in view are in the
// document, each telling screen readers the list's full length (`aria-setsize`) and its own place
// (`aria-posinset`). A box, once focused, moves by Home, End, Page Up and Page Down, as the page does.
// A focused item stays rendered while it is scrolled out of view. An item's content is drawn as it
// comes into view and kept while `children` and `items` are the same, so a scroll draws only the
// items it brings in. The table's counterpart is `DataTable`'s virtual mode.

/**
 * An item that stands as a compact table row does (`ROW_HEIGHT.compact` with the rule under it): a
 * line of text, centred, or more lines that wrap and make the item taller, measured once shown.
 */
export const COMPACT_ITEM = 'flex min-h-[37px] flex-col justify-center border-b border-border py-1.5 last:border-0';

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
  /** Names the list (and its scroll box, which takes the keyboard's focus). */
  label: string;
  /** A scroll box's height cap and frame, for a list beside other content; without it the page scrolls the list. */
  boxClassName?: string;
  /** The list's own classes; items stand one under another, so space them with padding, not gaps. */
  className?: string;
  itemClassName?: string;
  children: (item: T, index: number) => ReactNode;
}

type ListProps<T> = Omit<VirtualListProps<T>, 'boxClassName'>;

function rowsOptions<T>(items: readonly T[], estimateSize: number, getKey: (index: number) => Key): VirtualRowsOptions {
  return { count: items.length, estimateSize: () => estimateSize, getKey };
}

/** The `<ul>` of the items in view, the room of the others held by its padding and the items' margins. */
function ShownList<T>({
  items,
  measured = true,
  label,
  className,
  itemClassName,
  children,
  shown,
  listRef,
}: Omit<ListProps<T>, 'itemKey' | 'estimateSize'> & { shown: ShownRows; listRef?: Ref<HTMLUListElement> }) {
  const drawItem = useDrawnRows(useCallback((index: number) => children(items[index] as T, index), [children, items]));
  return (
    <ul
      ref={listRef}
      aria-label={label}
      className={className}
      style={{ paddingBottom: shown.gapAfter }}
      {...shown.focusHandlers}
    >
      {shown.items.map(({ item, gapBefore }) => (
        <li
          key={item.key}
          ref={measured ? shown.measureElement : undefined}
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
  );
}

function PageList<T>(props: ListProps<T>) {
  const list = useRef<HTMLUListElement>(null);
  const shown = usePageRows(
    list,
    rowsOptions(props.items, props.estimateSize, useIndexKey(props.items, props.itemKey)),
  );
  return <ShownList {...props} shown={shown} listRef={list} />;
}

function BoxList<T>({ boxClassName, ...props }: ListProps<T> & { boxClassName: string }) {
  const box = useRef<HTMLDivElement>(null);
  const shown = useVirtualRows(
    box,
    rowsOptions(props.items, props.estimateSize, useIndexKey(props.items, props.itemKey)),
  );
  return (
    <div ref={box} {...virtualBoxProps(props.label, cn('overflow-y-auto', boxClassName))}>
      <ShownList {...props} shown={shown} />
    </div>
  );
}

export function VirtualList<T>({ boxClassName, ...props }: VirtualListProps<T>) {
  if (boxClassName === undefined) return <PageList {...props} />;
  return <BoxList {...props} boxClassName={boxClassName} />;
}
