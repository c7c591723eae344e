import {
  Fragment,
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type Dispatch,
  type FocusEvent,
  type KeyboardEvent,
  type ReactNode,
  type RefObject,
  type SetStateAction,
} from 'react';
import { AlertTriangle, UsersRound } from 'lucide-react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { columnHeaderVariants } from '@/components/ui/data-table';
import { useDrawnRows } from '@/components/ui/drawn-rows';
import { MaskIcon, prepareMaskIcon } from '@/components/ui/mask-icon';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
import { WarningNote } from '@/components/ui/warning-note';
import {
  useIndexKey,
  useVirtualRows,
  virtualBoxProps,
  VIRTUAL_BOX_HEIGHT,
  type SpacedItem,
} from '@/components/ui/virtual-rows';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { scrollTopUnderHeader } from '@/lib/focus-in-view';
import type { AccessGrid, AccessGridCell } from './access-grid';
import { permissionText } from './permission-text';
import { PERMISSION_COLUMNS } from './share-matrix';
import type { ShareMapFilters } from './share-map-model';
import { TONE_BADGE, type Tone } from './tones';

export const MANY_GRID_COLUMNS = 40;

// Sizes in pixels: the columns are as wide as these and the rows as tall (names are cut to fit, a
// person's column holds its badges whole), so the libraries and people out of view can be left out of
// the document without the columns moving, and nothing shown needs measuring.
const LIBRARY_WIDTH = 256;
const PERSON_WIDTH = 176;
const HEADER_HEIGHT = 36;
const rowHeight = () => ROW_HEIGHT.compact;
// A cell's room besides its label: the cell's padding, the badge's, and the marks beside it (the
// people or warning icon and the "?", with their gaps).
const CELL_ROOM_BESIDE_LABEL = 24 + 16 + (4 + 14) * 2 + 4 + 8;
// The server's own codes, which can run long, are cut at this width (6rem), their whole text on hover.
const CODES_LABEL_WIDTH = 96;

// The widest permission label of the language in the badge's font (12 px, semibold), so that a
// person's column holds every badge and its marks whole, and no label of a permission needs cutting.
// Without a canvas to measure in (a test's document) the columns keep their least width.
function measuredPersonWidth(t: TFunction): number {
  const context = document.createElement('canvas').getContext?.('2d');
  if (!context) return PERSON_WIDTH;
  context.font = `600 12px ${getComputedStyle(document.body).fontFamily}`;
  const widest = Math.max(
    CODES_LABEL_WIDTH,
    ...PERMISSION_COLUMNS.map((code) => context.measureText(permissionText(t, code)).width),
  );
  return Math.max(PERSON_WIDTH, Math.ceil(widest) + CELL_ROOM_BESIDE_LABEL);
}

// Measured once per language and kept: the view measures ahead, while the window is idle, so that a
// switch to the grid does not wait for a canvas and the page's styles.
const personWidths = new Map<string, number>();

/** The width of a person's column in the language whose texts `t` gives. */
function personWidthFor(t: TFunction, language: string): number {
  let width = personWidths.get(language);
  if (width === undefined) {
    width = measuredPersonWidth(t);
    personWidths.set(language, width);
  }
  return width;
}

/** Makes ahead what the grid's first showing needs besides its model: its columns' width and its icons. */
export function prepareGrid(t: TFunction, language: string): void {
  personWidthFor(t, language);
  prepareMaskIcon(UsersRound);
  prepareMaskIcon(AlertTriangle);
}

// Header and body cells share their padding, so a person's column lines up with its name.
const cellPadding = 'px-3 py-2';

// The library column stands still while the people scroll sideways under it; once they do, an edge
// parts the two (the box carries SCROLLED_SIDEWAYS).
const SCROLLED_SIDEWAYS = 'data-scrolled-sideways';
const libraryEdge = 'group-data-[scrolled-sideways]/grid:shadow-[inset_-1px_0_0_hsl(var(--border))]';
const cornerEdge =
  'group-data-[scrolled-sideways]/grid:shadow-[inset_0_-1px_0_hsl(var(--border)),inset_-1px_0_0_hsl(var(--border))]';

/** Marks the box while it is scrolled sideways, without drawing the grid again. */
function useScrolledSideways(box: RefObject<HTMLElement>) {
  useEffect(() => {
    const element = box.current;
    if (element === null) return undefined;
    const mark = () => element.toggleAttribute(SCROLLED_SIDEWAYS, element.scrollLeft > 0);
    element.addEventListener('scroll', mark, { passive: true });
    return () => element.removeEventListener('scroll', mark);
  }, [box]);
}

/** Empty cells standing in for the people out of view, before and after those shown. */
function ColumnGap({ width, header = false }: { width: number; header?: boolean }) {
  if (width === 0) return null;
  const Cell = header ? 'th' : 'td';
  return <Cell aria-hidden="true" style={{ width, padding: 0 }} />;
}

// Each tone's badge classes, merged once rather than for each of hundreds of cells.
const BADGE_CLASSES = Object.fromEntries(
  Object.entries(TONE_BADGE).map(([tone, classes]) => [
    tone,
    cn('inline-flex min-w-0 items-center rounded-full px-2 py-0.5 align-top text-xs font-semibold', classes),
  ]),
) as Readonly<Record<Tone, string>>;

function ToneBadge({ tone, title, children }: { tone: Tone; title?: string; children: ReactNode }) {
  return (
    <span title={title} className={BADGE_CLASSES[tone]}>
      {children}
    </span>
  );
}

// The grid has one tab stop, its active cell; the keys move it (see useCellFocus). The kit's ring,
// rounded as on every control, is drawn just inside the cell, where the cells beside it do not cover
// it: on a layer over the cell, as a table's cell takes no rounded corners of its own. A header cell
// stands still (sticky) and holds the layer as it is; a person's cell is placed while it is active.
const cellRing =
  'focus-visible:outline-none focus-visible:after:pointer-events-none focus-visible:after:absolute focus-visible:after:inset-0.5 focus-visible:after:rounded-md focus-visible:after:ring-2 focus-visible:after:ring-ring';
const tabStop = (active: boolean) => (active ? 0 : -1);
const CELL_CLASSES = cn(cellPadding, 'whitespace-nowrap');
const ACTIVE_CELL_CLASSES = cn(CELL_CLASSES, 'relative');

/** The texts of the grid's cells in one language, each looked up once rather than for every cell. */
interface CellTexts {
  noAccess: string;
  question: string;
  viaGroup: string;
  bothPaths: string;
  couldBeStronger: string;
  permission: (code: string) => string;
  unknownCodes: (codes: string) => string;
  cellName: (repo: string, name: string, permission: string) => string;
}

// Kept per language's `t`, which stays the same function while the language does, and per text of an
// empty cell.
const cellTextsByT = new WeakMap<TFunction, Record<string, CellTexts>>();

// With no filter set, the whole map.
const NO_FILTERS: ShareMapFilters = { target: 'all', permission: 'all', query: '' };

/** What an empty cell says: what the filters leave out, for the person may have access the other way. */
function noAccessKeyOf({ target, permission, query }: ShareMapFilters): string {
  const searched = query.trim() !== '';
  const set = [target !== 'all', permission !== 'all', searched].filter(Boolean).length;
  if (set === 0) return 'shareMap.gridNoAccess';
  if (set > 1) return 'shareMap.gridNoAccessFiltered';
  if (target === 'user') return 'shareMap.gridNoDirectAccess';
  if (target === 'group') return 'shareMap.gridNoGroupAccess';
  return searched ? 'shareMap.gridNoAccessMatching' : 'shareMap.gridNoAccessWithPermission';
}

function cellTextsOf(t: TFunction, noAccessKey: string): CellTexts {
  let byKey = cellTextsByT.get(t);
  if (byKey === undefined) {
    byKey = {};
    cellTextsByT.set(t, byKey);
  }
  let texts = byKey[noAccessKey];
  if (texts === undefined) {
    const permissions = new Map<string, string>();
    texts = {
      noAccess: t(noAccessKey),
      question: t('shareMap.gridQuestionCell'),
      viaGroup: t('shareMap.gridViaGroup'),
      bothPaths: t('shareMap.gridBothPaths'),
      couldBeStronger: t('shareMap.gridCouldBeStronger'),
      permission: (code) => {
        let text = permissions.get(code);
        if (text === undefined) {
          text = permissionText(t, code);
          permissions.set(code, text);
        }
        return text;
      },
      unknownCodes: (codes) => t('shareMap.gridUnknownCodes', { codes }),
      cellName: (repo, name, permission) => t('shareMap.gridCellName', { repo, name, permission }),
    };
    byKey[noAccessKey] = texts;
  }
  return texts;
}

// What a cell holds, read as the cell's name, after the library and the person: the permission (or
// the server's own codes), the ways it comes, and what its tooltip says of its certainty.
const accessParts = (parts: ReadonlyArray<string | false | undefined>) =>
  parts.filter((part): part is string => typeof part === 'string').join('. ');

// Cells that stay in view through a scroll or a change of filter are not drawn again: a cell's object
// is the same for the same paths (see access-grid), and what it shows besides are texts. The table
// hands down the language's cell texts, the same object while the language is, rather than each of
// the hundreds of cells listening for the language itself. Of the cells shown, a move of the focus
// draws the two whose `active` changes.
const GridCell = memo(function GridCell({
  cell,
  repoName,
  libraryUncertain,
  person,
  column,
  active,
  texts,
}: {
  cell: AccessGridCell | undefined;
  repoName: string;
  libraryUncertain: boolean;
  person: string;
  /** The cell's column in the grid, the library's being the first. */
  column: number;
  active: boolean;
  texts: CellTexts;
}) {
  let access: string;
  let shown: ReactNode;
  if (!cell) {
    access = libraryUncertain ? texts.question : texts.noAccess;
    shown = libraryUncertain ? (
      <ToneBadge tone="unknown" title={access}>
        ?
      </ToneBadge>
    ) : (
      <span aria-hidden="true" className="text-muted-foreground">
        –
      </span>
    );
  } else {
    const codes = cell.unknownCodes.join(', ');
    const title =
      cell.uncertain && cell.unknownCodes.length > 0
        ? texts.unknownCodes(codes)
        : cell.code !== null && libraryUncertain
          ? texts.couldBeStronger
          : undefined;
    const label = cell.code === null ? codes : texts.permission(cell.code);
    const viaGroup = cell.viaGroupOnly && texts.viaGroup;
    const bothPaths = cell.alsoDirect && texts.bothPaths;
    // Without a permission of its own the tooltip's "Unknown code" names the codes, and leads.
    access = accessParts(cell.code === null ? [title, viaGroup, bothPaths] : [label, viaGroup, bothPaths, title]);
    // The column holds the widest permission's badge and marks (see measuredPersonWidth), so only the
    // server's own codes are cut, their whole text in the tooltip. Nothing else in a cell clips: each
    // clipping element is a layer of its own to the engine, and hundreds of them made the grid's
    // drawing and scrolling a third slower. The badge and marks stand in the cell's line, with no box
    // around them: every element is work at each switch.
    shown = (
      <>
        <ToneBadge tone={cell.tone} title={title ?? label}>
          {cell.code === null ? <span className="max-w-[6rem] truncate">{label}</span> : label}
        </ToneBadge>
        {viaGroup && <MaskIcon icon={UsersRound} label={viaGroup} className="ml-1 size-3.5 align-middle" />}
        {bothPaths && (
          <MaskIcon icon={AlertTriangle} label={bothPaths} className="ml-1 size-3.5 align-middle text-status-warning" />
        )}
        {cell.uncertain && <span className="ml-1 align-middle text-xs font-semibold">?</span>}
      </>
    );
  }
  // What takes the focus is a picture of the access inside the cell, named as the cell: a screen reader
  // on this engine says nothing for a focused table cell, but says an image's name (after the headers
  // of the row and column it stands in). What it shows is the picture's, not read again.
  const name = texts.cellName(repoName, person, access);
  return (
    <td
      role="gridcell"
      aria-colindex={column + 1}
      aria-label={name}
      className={active ? ACTIVE_CELL_CLASSES : CELL_CLASSES}
    >
      <span role="img" aria-label={name} tabIndex={tabStop(active)} className={cellRing}>
        {shown}
      </span>
    </td>
  );
});

const repoIdOf = (library: AccessGrid['libraries'][number]) => library.repoId;
const emailOf = (person: AccessGrid['people'][number]) => person.email;

// The libraries and people drawn beyond those in view: each row or column is many cells the page lays
// out, and a switch to the grid draws them all at once, so one of each.
const ROW_OVERSCAN = 1;
const COLUMN_OVERSCAN = 1;

/** The people in view, and the room of those left out before and after them. */
interface ColumnWindow {
  items: readonly SpacedItem[];
  gapAfter: number;
}

/** The cells of one row: a gap, the people shown, a gap; `cell` draws one person's. */
function PersonCells({
  columns,
  header = false,
  cell,
}: {
  columns: ColumnWindow;
  header?: boolean;
  cell: (item: SpacedItem['item']) => ReactNode;
}) {
  return (
    <>
      {columns.items.map(({ item, gapBefore }) => (
        <Fragment key={item.key}>
          <ColumnGap width={gapBefore} header={header} />
          {cell(item)}
        </Fragment>
      ))}
      <ColumnGap width={columns.gapAfter} header={header} />
    </>
  );
}

const PERSON_HEADER_CLASSES = cn(
  columnHeaderVariants({ nowrap: true, standing: true }),
  cellPadding,
  cellRing,
  'sticky top-0 z-20 truncate bg-card normal-case tracking-normal',
);
const LIBRARY_CELL_CLASSES = cn(
  cellPadding,
  cellRing,
  'sticky left-0 z-10 truncate whitespace-nowrap bg-card font-medium',
  libraryEdge,
);

/** A library's row: its name, then its cell for each person in view. Drawn again when the active cell
 * comes into it or leaves it (`activeColumn`, null for a row without it), not when it moves elsewhere. */
const GridRow = memo(function GridRow({
  model,
  index,
  columns,
  activeColumn,
  texts,
}: {
  model: AccessGrid;
  index: number;
  columns: ColumnWindow;
  activeColumn: number | null;
  texts: CellTexts;
}) {
  const library = model.libraries[index]!;
  return (
    <tr aria-rowindex={index + 2} className="border-b border-border last:border-0">
      <th
        scope="row"
        aria-colindex={1}
        title={library.repoName}
        tabIndex={tabStop(activeColumn === 0)}
        className={LIBRARY_CELL_CLASSES}
      >
        {library.repoName}
      </th>
      <PersonCells
        columns={columns}
        cell={(column) => {
          const person = model.people[column.index]!;
          return (
            <GridCell
              cell={model.cellAt(library.repoId, person.email)}
              repoName={library.repoName}
              libraryUncertain={library.uncertain}
              person={person.label}
              column={column.index + 1}
              active={activeColumn === column.index + 1}
              texts={texts}
            />
          );
        }}
      />
    </tr>
  );
});

// The column window stays the same object while the same people are in view at the same places, so
// that a vertical scroll leaves the rows already shown alone.
function useColumnWindow(items: readonly SpacedItem[], gapAfter: number): ColumnWindow {
  const shape = `${items.map(({ item, gapBefore }) => `${item.index}:${gapBefore}`).join(',')}|${gapAfter}`;
  // The shape names everything the window holds, so it alone decides when the window is new.
  return useMemo(() => ({ items, gapAfter }), [shape]);
}

/** A cell's place in the grid: row 0 is the people's header row, column 0 the libraries' column. */
interface GridPlace {
  row: number;
  column: number;
}

// Where the tab stop stands before any cell took the focus: the first library's first person.
const FIRST_CELL: GridPlace = { row: 1, column: 1 };

const samePlace = (a: GridPlace, b: GridPlace) => a.row === b.row && a.column === b.column;

// The place of the cell that holds an element, read from the indexes it and its row carry for screen
// readers.
function placeOf(target: EventTarget | null): GridPlace | null {
  const cell = target instanceof Element ? target.closest('[aria-colindex]') : null;
  const column = cell?.getAttribute('aria-colindex');
  const row = cell?.parentElement?.getAttribute('aria-rowindex');
  if (column == null || row == null) return null;
  return { row: Number(row) - 1, column: Number(column) - 1 };
}

/** What takes the focus in the cell at a place: a header cell itself, a person's cell the picture inside. */
function focusTargetAt(box: HTMLElement, { row, column }: GridPlace): HTMLElement | null {
  const cell = box.querySelector<HTMLElement>(`tr[aria-rowindex="${row + 1}"] > [aria-colindex="${column + 1}"]`);
  return cell?.hasAttribute('tabindex') ? cell : (cell?.querySelector<HTMLElement>('[tabindex]') ?? null);
}

/** Where a key takes the focus from a cell, in a grid whose last cell is `last` and whose box shows `page` rows. */
type CellMove = (from: GridPlace, last: GridPlace, page: number) => GridPlace;

const CELL_MOVES: Readonly<Record<string, CellMove>> = {
  ArrowLeft: ({ row, column }) => ({ row, column: Math.max(0, column - 1) }),
  ArrowRight: ({ row, column }, last) => ({ row, column: Math.min(last.column, column + 1) }),
  ArrowUp: ({ row, column }) => ({ row: Math.max(0, row - 1), column }),
  ArrowDown: ({ row, column }, last) => ({ row: Math.min(last.row, row + 1), column }),
  Home: ({ row }) => ({ row, column: 0 }),
  End: ({ row }, last) => ({ row, column: last.column }),
  // A page up stops at the first library: the header row above it is a step of its own.
  PageUp: ({ row, column }, _, page) => ({ row: Math.max(Math.min(row, 1), row - page), column }),
  PageDown: ({ row, column }, last, page) => ({ row: Math.min(last.row, row + page), column }),
};

const CTRL_CELL_MOVES: Readonly<Record<string, CellMove>> = {
  Home: () => ({ row: 0, column: 0 }),
  End: (_, last) => last,
};

function moveOf(event: KeyboardEvent): CellMove | undefined {
  if (event.altKey || event.metaKey || event.shiftKey) return undefined;
  return (event.ctrlKey ? CTRL_CELL_MOVES : CELL_MOVES)[event.key];
}

type BoxVirtualizer = ReturnType<typeof useVirtualRows>['virtualizer'];

/**
 * The keys and the focus on the grid's one tab stop, its active cell (`place`). The active cell's row
 * and column are items kept drawn wherever the box is scrolled, so Tab finds the cell and it keeps the
 * focus through a scroll away and back; a move draws the cell it goes to at once, focuses it, and
 * scrolls the box to it through the virtualizers, which leave it clear of the standing header and
 * library column.
 */
function useCellFocus(
  box: RefObject<HTMLElement>,
  model: AccessGrid,
  place: GridPlace,
  setActive: Dispatch<SetStateAction<GridPlace>>,
  rows: BoxVirtualizer,
  columns: BoxVirtualizer,
) {
  // The header row and the library column stand still, so a cell of theirs is in view: the box goes to
  // the first library or person beside it, as to the grid's start on Ctrl+Home.
  const reveal = (at: GridPlace) => {
    rows.scrollToIndex(Math.max(at.row, 1) - 1);
    columns.scrollToIndex(Math.max(at.column, 1) - 1);
  };

  // The place a key moved to, focused once the render that makes it active is in the document.
  const moved = useRef<GridPlace | null>(null);
  useLayoutEffect(() => {
    const to = moved.current;
    if (to === null || box.current === null) return;
    moved.current = null;
    focusTargetAt(box.current, to)?.focus({ preventScroll: true });
    reveal(to);
  });

  // A new model (another filter, members resolved) may take the focused cell away: the focus then goes
  // to the active cell at its place, within the new grid's size. Whether the grid held the focus is
  // read before the new model's cells replace the old ones.
  const shownModel = useRef(model);
  const heldFocus = useRef(false);
  if (shownModel.current !== model) {
    shownModel.current = model;
    heldFocus.current = box.current?.contains(document.activeElement) ?? false;
  }
  useLayoutEffect(() => {
    if (!heldFocus.current || box.current === null) return;
    heldFocus.current = false;
    const kept = box.current.contains(document.activeElement) ? placeOf(document.activeElement) : null;
    if (kept !== null) setActive(kept);
    else focusTargetAt(box.current, place)?.focus({ preventScroll: true });
  }, [model]);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const from = placeOf(event.target);
    // A cell has nothing to press: Space is kept from scrolling the page, and the cell with it, away.
    if (from !== null && event.key === ' ') event.preventDefault();
    const move = moveOf(event);
    if (from === null || move === undefined || box.current === null) return;
    event.preventDefault();
    const page = Math.max(1, Math.floor((box.current.clientHeight - HEADER_HEIGHT) / ROW_HEIGHT.compact));
    const to = move(from, { row: model.libraries.length, column: model.people.length }, page);
    if (samePlace(to, from)) return;
    moved.current = to;
    setActive(to);
  };

  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const at = placeOf(event.target);
    if (at === null || box.current === null) return;
    setActive((now) => (samePlace(now, at) ? now : at));
    // Come from outside, the box comes whole into the window, its top under the shell's header.
    if (!(event.relatedTarget instanceof Node && box.current.contains(event.relatedTarget)))
      scrollTopUnderHeader(box.current);
  };

  return { onKeyDown, onFocus };
}

// One kept item, on either axis, where the active cell stands: none for the header row or the
// libraries' column, which are always drawn. The same array while the place is, so a render that
// does not move the active cell leaves the virtualizer's range alone.
function useKeptAt(at: number): readonly number[] {
  return useMemo(() => (at > 0 ? [at - 1] : []), [at]);
}

function GridTable({ model, filters }: { model: AccessGrid; filters: ShareMapFilters }) {
  const { t } = useTranslation();
  const box = useRef<HTMLDivElement>(null);
  const { libraries, people } = model;
  const libraryKey = useIndexKey(libraries, repoIdOf);
  const personKey = useIndexKey(people, emailOf);
  const language = useLanguage();
  const personWidth = personWidthFor(t, language);
  const estimatePersonWidth = useCallback(() => personWidth, [personWidth]);
  const [active, setActive] = useState(FIRST_CELL);
  const place = { row: Math.min(active.row, libraries.length), column: Math.min(active.column, people.length) };
  const rows = useVirtualRows(box, {
    count: libraries.length,
    estimateSize: rowHeight,
    getKey: libraryKey,
    paddingStart: HEADER_HEIGHT,
    keptIndexes: useKeptAt(place.row),
    overscan: ROW_OVERSCAN,
    box: 'free',
  });
  const virtualColumns = useVirtualRows(box, {
    count: people.length,
    estimateSize: estimatePersonWidth,
    getKey: personKey,
    horizontal: true,
    paddingStart: LIBRARY_WIDTH,
    keptIndexes: useKeptAt(place.column),
    overscan: COLUMN_OVERSCAN,
    box: 'free',
  });
  const columns = useColumnWindow(virtualColumns.items, virtualColumns.gapAfter);
  useScrolledSideways(box);
  const cellFocus = useCellFocus(box, model, place, setActive, rows.virtualizer, virtualColumns.virtualizer);
  const texts = cellTextsOf(t, noAccessKeyOf(filters));
  // A row is drawn again only when the people in view change or the active cell comes into it or leaves
  // it, not when the rows around it come and go with a vertical scroll.
  const drawRow = useDrawnRows(
    useCallback(
      (index: number) => (
        <GridRow
          model={model}
          index={index}
          columns={columns}
          activeColumn={index + 1 === place.row ? place.column : null}
          texts={texts}
        />
      ),
      [model, columns, texts, place.row, place.column],
    ),
  );
  // Every row holds the same cells: the library, a gap, the people shown, a gap.
  const cellsPerRow = 1 + columns.items.length + (columns.items[0]?.gapBefore ? 1 : 0) + (columns.gapAfter ? 1 : 0);
  const rowGap = (height: number) =>
    height > 0 && (
      <tr aria-hidden="true">
        <td colSpan={cellsPerRow} style={{ height, padding: 0 }} />
      </tr>
    );

  const headerActive = (column: number) => place.row === 0 && place.column === column;

  return (
    <div
      ref={box}
      {...virtualBoxProps(t('shareMap.viewGrid'), cn('group/grid overflow-auto', VIRTUAL_BOX_HEIGHT.free), {
        itemsFocused: true,
      })}
    >
      <table
        role="grid"
        {...cellFocus}
        className="table-fixed text-left text-sm"
        // A grid narrower than its box widens its columns to the box, so its rows' rules run across it;
        // it is then drawn whole, and no column's place is reckoned from its width.
        style={{ width: virtualColumns.virtualizer.getTotalSize(), minWidth: '100%' }}
        aria-rowcount={libraries.length + 1}
        aria-colcount={people.length + 1}
      >
        <thead className="text-muted-foreground">
          <tr aria-rowindex={1}>
            <th
              scope="col"
              aria-colindex={1}
              aria-label={t('shareMap.colLibrary')}
              tabIndex={tabStop(headerActive(0))}
              style={{ width: LIBRARY_WIDTH }}
              className={cn(
                columnHeaderVariants({ standing: true }),
                cellPadding,
                cellRing,
                'sticky left-0 top-0 z-30 bg-card',
                cornerEdge,
              )}
            >
              {t('shareMap.colLibrary')}
            </th>
            <PersonCells
              columns={columns}
              header
              cell={(item) => (
                // A person is named as written: in capitals or spaced out an address would read another way.
                <th
                  scope="col"
                  aria-colindex={item.index + 2}
                  aria-label={people[item.index]!.label}
                  title={people[item.index]!.label}
                  tabIndex={tabStop(headerActive(item.index + 1))}
                  style={{ width: personWidth }}
                  className={PERSON_HEADER_CLASSES}
                >
                  {people[item.index]!.label}
                </th>
              )}
            />
          </tr>
        </thead>
        <tbody>
          {rows.items.map(({ item, gapBefore }) => (
            <Fragment key={item.key}>
              {rowGap(gapBefore)}
              {drawRow(item.index)}
            </Fragment>
          ))}
          {rowGap(rows.gapAfter)}
        </tbody>
      </table>
    </div>
  );
}

/** People by libraries: the strongest known permission of each person in each library. */
export const ShareMapGrid = memo(function ShareMapGrid({
  model,
  resolvedPeopleCount,
  filters = NO_FILTERS,
}: {
  model: AccessGrid;
  resolvedPeopleCount: number;
  /** The filters the model's rows were chosen by. */
  filters?: ShareMapFilters;
}) {
  const { t } = useTranslation();
  return (
    <div className="space-y-3">
      {model.unresolvedGroups.length > 0 && (
        <WarningNote form="box" role="alert">
          {t('shareMap.gridIncomplete', { names: model.unresolvedGroups.map((group) => group.name).join(', ') })}
        </WarningNote>
      )}
      <p className="text-sm text-muted-foreground">
        {t('shareMap.gridResolvedPeople', { count: resolvedPeopleCount })}
      </p>
      {resolvedPeopleCount > MANY_GRID_COLUMNS && <WarningNote>{t('shareMap.gridManyColumns')}</WarningNote>}
      <div className="flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
        <ToneBadge tone="full">{t('shareMap.gridLegendWritable')}</ToneBadge>
        <ToneBadge tone="readOnly">{t('shareMap.gridLegendReadOnly')}</ToneBadge>
        <ToneBadge tone="unknown">{t('shareMap.gridLegendUnknown')}</ToneBadge>
        <span className="inline-flex items-center gap-1">
          <UsersRound aria-hidden="true" className="size-3.5" />
          {t('shareMap.gridViaGroup')}
        </span>
        <span className="inline-flex items-center gap-1">
          <AlertTriangle aria-hidden="true" className="size-3.5 text-status-warning" />
          {t('shareMap.gridBothPaths')}
        </span>
      </div>
      {/* The grid's box is the page's last block, sized to the window's free area. */}
      <GridTable model={model} filters={filters} />
    </div>
  );
});
