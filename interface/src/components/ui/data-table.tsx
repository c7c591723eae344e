// A table of the kit. Its rows come as `TableRow` children, or, for a list that can run to thousands,
// through `virtual`: then the table scrolls with the page under a header that stands under the
// shell's (or, given `boxHeight`, in a short box of its own), and only the rows in view are in the
// document.
//
//   <DataTable columns={columns} virtual={{
//     label: t('…'),                       // names the table's region (a box's, which takes the focus)
//     count: rows.length,
//     estimateSize: () => 38,              // a row's height before it is measured
//     getKey: useIndexKey(rows, keyOf),    // the same function while the rows are the same  // kept while the rows are (useCallback)
//     renderRow: (index, place) => <TableRow {...place}>…</TableRow>,
//   }} />
//
// `place` must reach the row's `<tr>`: it measures the row and gives screen readers its place
// (`aria-rowindex`; the table tells the full count through `aria-rowcount`). Rows whose height
// never changes can skip the measuring (`measured`): a measure reads the page's layout, and each
// row found other than its estimate lays the table out again. One item may be any
// single `<tr>`, such as an opened row's details below it, as an item of its own. A focused row
// stays rendered while scrolled out of view, and so do the rows named in `keptIndexes`. A table whose
// rows are replaced as a whole while it stays shown (another sort, filter or search) names that
// state in `resetKey`: a new value takes the list back to its top. A row is drawn as it comes into
// view and kept while `renderRow` is the same function, so a scroll draws only the rows it brings in:
// whatever a row shows must come through `renderRow` (a new function when it changes).
import {
  Fragment,
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  type Key,
  type ReactNode,
  type Ref,
  type RefObject,
} from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { ArrowDown, ArrowUp } from 'lucide-react';
import { cn } from '@/lib/cn';
import { useDrawnRows } from './drawn-rows';
import { SkipPast } from './skip-past';
import { bringTopIntoView } from '@/lib/focus-in-view';
import {
  SCROLL_BOX_RING,
  usePageRows,
  useVirtualRows,
  virtualBoxProps,
  VIRTUAL_BOX_HEIGHT,
  type VirtualBoxHeight,
  type ShownRows,
} from './virtual-rows';

const tableVariants = cva('w-full text-left', {
  variants: {
    // Wide tables keep their columns legible and scroll sideways in a narrow window.
    minWidth: {
      none: '',
      '40rem': 'min-w-[40rem]',
      '48rem': 'min-w-[48rem]',
      '52rem': 'min-w-[52rem]',
      '56rem': 'min-w-[56rem]',
    },
    // A compact table sits inside a card beside other content: smaller text, less air.
    density: { regular: 'text-sm', compact: 'text-xs' },
    // Fixed columns keep their widths whatever the rows hold, so long names are cut, not the numbers.
    layout: { auto: '', fixed: 'table-fixed' },
  },
  defaultVariants: { minWidth: 'none', density: 'regular', layout: 'auto' },
});

// Every table's column headers look alike, whichever tab shows them; a table of its own (the sharing grid) uses them too.
export const columnHeaderVariants = cva('text-xs font-semibold uppercase tracking-wide', {
  variants: {
    density: { regular: 'px-4 py-2', compact: 'px-2 py-1.5' },
    align: { start: 'text-left', center: 'text-center', end: 'text-right' },
    fill: { true: 'w-full', false: '' },
    nowrap: { true: 'whitespace-nowrap', false: '' },
    width: { auto: '', '6rem': 'w-24', '7rem': 'w-28', '9rem': 'w-36', '12rem': 'w-48', '14rem': 'w-56' },
    // The rule under a header that stands still over the rows, drawn on its cells: a table's collapsed
    // border stays where the header started and scrolls away with the rows.
    standing: { true: 'shadow-[inset_0_-1px_0_hsl(var(--border))]', false: '' },
  },
  defaultVariants: { density: 'regular', align: 'start', fill: false, nowrap: false, width: 'auto', standing: false },
});

const sortButtonAlignment = { start: 'justify-start', center: 'justify-center', end: 'justify-end' } as const;

/** How a sortable column stands: whether the rows are sorted by it, and which way. */
export interface ColumnSort {
  active: boolean;
  descending: boolean;
  onSort: () => void;
}

export interface TableColumn extends Omit<VariantProps<typeof columnHeaderVariants>, 'density' | 'standing'> {
  key: string;
  label: string;
  /** Read only by screen readers, as for a column of row actions. */
  srOnly?: boolean;
  /** A column that sorts the rows when its header is pressed. */
  sort?: ColumnSort;
}

/** What one shown row of a virtual table spreads onto its `<tr>`. */
export interface VirtualRowPlace {
  ref: Ref<HTMLTableRowElement> | undefined;
  'data-index': number;
  'aria-rowindex': number;
}

export interface VirtualRows {
  /** The scroll box's accessible name. */
  label: string;
  count: number;
  estimateSize: (index: number) => number;
  getKey: (index: number) => Key;
  renderRow: (index: number, place: VirtualRowPlace) => ReactNode;
  /** Rows kept in the document while scrolled away, such as an opened row's loaded details. */
  keptIndexes?: readonly number[];
  /** Whether a row is measured once shown; one that is not keeps `estimateSize`. All are by default. */
  measured?: (index: number) => boolean;
  /** Stands for the rows as a whole; when it changes, the box scrolls back to its top. */
  resetKey?: Key;
}

interface DataTableBase extends VariantProps<typeof tableVariants> {
  /** The columns in order; a `false` entry is a column not shown. */
  columns: ReadonlyArray<TableColumn | false>;
}

export type DataTableProps = DataTableBase &
  (
    | {
        /** A long table scrolls inside a short box, its header standing still. */
        capped?: boolean;
        /** The rows, each a `TableRow`. */
        children: ReactNode;
        virtual?: never;
      }
    | {
        virtual: VirtualRows;
        /** A short table beside other content scrolls in a box of this height; by default the page scrolls it. */
        boxHeight?: VirtualBoxHeight;
        capped?: never;
        children?: never;
      }
  );

function sortState(sort: ColumnSort): 'ascending' | 'descending' | 'none' {
  if (!sort.active) return 'none';
  return sort.descending ? 'descending' : 'ascending';
}

function HeaderLabel({ column }: { column: TableColumn }) {
  const { label, sort, srOnly, align } = column;
  if (sort === undefined) return srOnly ? <span className="sr-only">{label}</span> : label;
  const SortArrow = sort.descending ? ArrowDown : ArrowUp;
  return (
    <button
      type="button"
      aria-pressed={sort.active}
      onClick={sort.onSort}
      className={cn(
        // The kit's rounded ring, as on the rows' own controls.
        'inline-flex w-full items-center gap-1 rounded-md uppercase tracking-wide hover:text-foreground aria-pressed:text-foreground',
        'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
        sortButtonAlignment[align ?? 'start'],
      )}
    >
      {label}
      {/* The arrow is drawn, not written: the order is the cell's aria-sort, not part of the button's name. */}
      {sort.active && <SortArrow className="size-3.5 shrink-0" aria-hidden="true" />}
    </button>
  );
}

function HeaderRow({
  columns,
  density,
  rowIndex,
  standing,
}: Pick<DataTableBase, 'columns' | 'density'> & { rowIndex?: number; standing?: boolean }) {
  return (
    <tr aria-rowindex={rowIndex}>
      {columns.map(
        (column) =>
          column && (
            // Named outright: the window's engine leaves a header cell's name empty and reads its
            // text as drawn, in capitals.
            <th
              key={column.key}
              scope="col"
              aria-label={column.label}
              aria-sort={column.sort && sortState(column.sort)}
              className={columnHeaderVariants({
                density,
                align: column.align,
                fill: column.fill,
                nowrap: column.nowrap,
                width: column.width,
                standing,
              })}
            >
              <HeaderLabel column={column} />
            </th>
          ),
      )}
    </tr>
  );
}

const headClasses = 'text-muted-foreground';
const headRule = 'border-b border-border';
// The header stands still over rows scrolling under it, at the box's top or under the shell's header;
// its cells draw its rule (`standing`).
const stickyHead = 'sticky top-0 z-10 bg-card';
const pageStickyHead = 'sticky top-[var(--shell-header,0px)] z-10 bg-card';

/** Empty room standing in for rows out of view. */
function SpacerRow({ height, columnCount }: { height: number; columnCount: number }) {
  if (height === 0) return null;
  return (
    <tr aria-hidden="true">
      <td colSpan={columnCount} style={{ height, padding: 0 }} />
    </tr>
  );
}

type VirtualTableProps = DataTableBase & { virtual: VirtualRows };

// Calls `reset` before the paint whenever the rows are replaced as a whole (`resetKey`), so the
// window never shows the new rows at the old rows' scroll place.
function useResetOnReplace(resetKey: Key | undefined, reset: () => void) {
  const shownFor = useRef(resetKey);
  useLayoutEffect(() => {
    if (shownFor.current === resetKey) return;
    shownFor.current = resetKey;
    reset();
    // Only a new key resets; `reset` is a new function each render.
  }, [resetKey]);
}

/** The table of a virtual mode: the header row and the rows in view between their spacers. */
function VirtualTable({
  columns,
  minWidth,
  density,
  layout,
  virtual,
  shown,
  headClassName,
  bodyRef,
}: VirtualTableProps & { shown: ShownRows; headClassName: string; bodyRef?: Ref<HTMLTableSectionElement> }) {
  const { renderRow, measured } = virtual;
  const { measureElement } = shown;
  const drawRow = useDrawnRows(
    useCallback(
      (index: number) =>
        renderRow(index, {
          ref: measured?.(index) === false ? undefined : measureElement,
          'data-index': index,
          'aria-rowindex': index + 2,
        }),
      [renderRow, measured, measureElement],
    ),
  );
  const columnCount = columns.filter(Boolean).length;
  return (
    <table className={tableVariants({ minWidth, density, layout })} aria-rowcount={virtual.count + 1}>
      <thead className={cn(headClasses, headClassName)}>
        <HeaderRow columns={columns} density={density} rowIndex={1} standing />
      </thead>
      <tbody ref={bodyRef} {...shown.focusHandlers}>
        {shown.items.map(({ item, gapBefore }) => (
          <Fragment key={item.key}>
            <SpacerRow height={gapBefore} columnCount={columnCount} />
            {drawRow(item.index)}
          </Fragment>
        ))}
        <SpacerRow height={shown.gapAfter} columnCount={columnCount} />
      </tbody>
    </table>
  );
}

// A long table scrolls with the page, its header standing under the shell's; the page's own keys move it.
function PageDataTable(props: VirtualTableProps) {
  const { virtual } = props;
  const body = useRef<HTMLTableSectionElement>(null);
  const shown = usePageRows(body, virtual);
  useResetOnReplace(virtual.resetKey, () => {
    if (body.current !== null) bringTopIntoView(body.current.parentElement ?? body.current);
  });
  return (
    <SkipPast rows={virtual.count}>
      <div role="region" aria-label={virtual.label}>
        <VirtualTable {...props} shown={shown} headClassName={pageStickyHead} bodyRef={body} />
      </div>
    </SkipPast>
  );
}

// A short table beside other content scrolls in a box of its own.
function BoxDataTable({ boxHeight, ...props }: VirtualTableProps & { boxHeight: VirtualBoxHeight }) {
  const { virtual } = props;
  const box = useRef<HTMLDivElement>(null);
  const shown = useVirtualRows(box, { ...virtual, box: boxHeight });
  useResetOnReplace(virtual.resetKey, () => {
    if (box.current !== null) box.current.scrollTop = 0;
  });
  return (
    <div ref={box} {...virtualBoxProps(virtual.label, cn('overflow-auto', VIRTUAL_BOX_HEIGHT[boxHeight]))}>
      <VirtualTable {...props} shown={shown} headClassName={stickyHead} />
    </div>
  );
}

export function DataTable(props: DataTableProps) {
  if (props.virtual) {
    const { boxHeight, ...rest } = props;
    if (boxHeight === undefined) return <PageDataTable {...rest} virtual={props.virtual} />;
    return <BoxDataTable {...rest} virtual={props.virtual} boxHeight={boxHeight} />;
  }
  return <PlainDataTable {...props} />;
}

/**
 * Whether the element's content is wider than the element: only then does it scroll sideways. A box
 * that scrolls would hold a header standing under the shell's to the box's own top, so a table that
 * fits stands in no box and its header stands as the page scrolls.
 */
function useWiderThanBox(box: RefObject<HTMLElement>): boolean {
  const [wider, setWider] = useState(false);
  useLayoutEffect(() => {
    const element = box.current;
    const content = element?.firstElementChild;
    if (!element || !content) return undefined;
    const measure = () => setWider(content.scrollWidth > element.clientWidth);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    observer.observe(content);
    return () => observer.disconnect();
  }, [box]);
  return wider;
}

function PlainDataTable({
  columns,
  minWidth,
  density,
  layout,
  capped = false,
  children,
}: DataTableBase & { capped?: boolean; children: ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  const sideways = useWiderThanBox(box);
  // A table running past the window keeps its header under the shell's as the page scrolls it.
  const standing = capped || !sideways;
  return (
    // A capped box scrolls, so it takes the focus for the keyboard to scroll it.
    <div
      ref={box}
      className={capped ? cn('max-h-56 overflow-auto', SCROLL_BOX_RING) : sideways ? 'overflow-x-auto' : undefined}
      tabIndex={capped ? 0 : undefined}
    >
      <table className={tableVariants({ minWidth, density, layout })}>
        <thead className={cn(headClasses, capped ? stickyHead : sideways ? headRule : pageStickyHead)}>
          <HeaderRow columns={columns} density={density} standing={standing} />
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}
