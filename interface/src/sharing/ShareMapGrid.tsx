import {
  Fragment,
  memo,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  type FocusEvent,
  type ReactNode,
  type RefObject,
} from 'react';
import { AlertTriangle, UsersRound } from 'lucide-react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { columnHeaderVariants } from '@/components/ui/data-table';
import { useDrawnRows } from '@/components/ui/drawn-rows';
import { MaskIcon } from '@/components/ui/mask-icon';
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
import { TONE_BADGE, type Tone } from './tones';

export const MANY_GRID_COLUMNS = 40;

// Sizes in pixels: the columns are as wide as these and the rows as tall (names and badges are cut to
// fit), so the libraries and people out of view can be left out of the document without the columns
// moving, and nothing shown needs measuring.
const LIBRARY_WIDTH = 256;
const PERSON_WIDTH = 176;
const HEADER_HEIGHT = 36;
const ROW_HEIGHT = 38;
const rowHeight = () => ROW_HEIGHT;
// A cell's room besides its label: the cell's padding, the badge's, and the marks beside it (the
// people or warning icon and the "?", with their gaps).
const CELL_ROOM_BESIDE_LABEL = 24 + 16 + (4 + 14) * 2 + 4 + 8;

// The widest permission label of the language in the badge's font (12 px, semibold), so that a
// person's column holds every badge and its marks whole. Without a canvas to measure in, the columns
// keep their least width and a badge's label is cut (the marks are laid out first).
function measuredPersonWidth(t: TFunction): number {
  const context = document.createElement('canvas').getContext?.('2d');
  if (!context) return PERSON_WIDTH;
  context.font = `600 12px ${getComputedStyle(document.body).fontFamily}`;
  const widest = Math.max(...PERMISSION_COLUMNS.map((code) => context.measureText(permissionText(t, code)).width));
  return Math.max(PERSON_WIDTH, Math.ceil(widest) + CELL_ROOM_BESIDE_LABEL);
}

// Measured once per language and kept: the view measures ahead, while the window is idle, so that a
// switch to the grid does not wait for a canvas and the page's styles.
const personWidths = new Map<string, number>();

/** The width of a person's column in the language whose texts `t` gives. */
export function personWidthFor(t: TFunction, language: string): number {
  let width = personWidths.get(language);
  if (width === undefined) {
    width = measuredPersonWidth(t);
    personWidths.set(language, width);
  }
  return width;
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

function ToneBadge({ tone, title, children }: { tone: Tone; title?: string; children: ReactNode }) {
  return (
    <span
      title={title}
      className={cn(
        'inline-flex min-w-0 items-center rounded-full px-2 py-0.5 text-xs font-semibold',
        TONE_BADGE[tone],
      )}
    >
      {children}
    </span>
  );
}

// Cells that stay in view through a scroll or a change of filter are not drawn again: a cell's object
// is the same for the same paths (see access-grid). The table hands down its `t`, which is the same
// while the language is, rather than each of the hundreds of cells listening for the language itself.
const GridCell = memo(function GridCell({
  cell,
  libraryUncertain,
  t,
}: {
  cell: AccessGridCell | undefined;
  libraryUncertain: boolean;
  t: TFunction;
}) {
  if (!cell) {
    return libraryUncertain ? (
      <ToneBadge tone="unknown" title={t('shareMap.gridQuestionCell')}>
        ?
      </ToneBadge>
    ) : (
      <span aria-hidden="true" className="text-muted-foreground">
        –
      </span>
    );
  }
  const codes = cell.unknownCodes.join(', ');
  const title =
    cell.uncertain && cell.unknownCodes.length > 0
      ? t('shareMap.gridUnknownCodes', { codes })
      : cell.code !== null && libraryUncertain
        ? t('shareMap.gridCouldBeStronger')
        : undefined;
  const label = cell.code === null ? codes : permissionText(t, cell.code);
  // The marks keep their room; only the badge's label gives way, its whole text then its tooltip.
  return (
    <span className="flex items-center gap-1">
      <ToneBadge tone={cell.tone} title={title ?? label}>
        <span className={cn('truncate', cell.code === null && 'max-w-[6rem]')}>{label}</span>
      </ToneBadge>
      {cell.viaGroupOnly && (
        <MaskIcon icon={UsersRound} label={t('shareMap.gridViaGroup')} className="size-3.5 shrink-0" />
      )}
      {cell.alsoDirect && (
        <MaskIcon
          icon={AlertTriangle}
          label={t('shareMap.gridBothPaths')}
          className="size-3.5 shrink-0 text-status-warning"
        />
      )}
      {cell.uncertain && <span className="shrink-0 text-xs font-semibold">?</span>}
    </span>
  );
});

const repoIdOf = (library: AccessGrid['libraries'][number]) => library.repoId;
const emailOf = (person: AccessGrid['people'][number]) => person.email;

// The libraries and people drawn beyond those in view: each row or column is many cells the page lays
// out, so a few are enough to scroll into.
const ROW_OVERSCAN = 3;
const COLUMN_OVERSCAN = 2;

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

/** A library's row: its name, then its cell for each person in view. */
function GridRow({
  model,
  index,
  columns,
  t,
}: {
  model: AccessGrid;
  index: number;
  columns: ColumnWindow;
  t: TFunction;
}) {
  const library = model.libraries[index]!;
  return (
    <tr aria-rowindex={index + 2} className="border-b border-border last:border-0">
      <th
        scope="row"
        aria-colindex={1}
        title={library.repoName}
        className={cn(cellPadding, 'sticky left-0 z-10 truncate whitespace-nowrap bg-card font-medium', libraryEdge)}
      >
        {library.repoName}
      </th>
      <PersonCells
        columns={columns}
        cell={(column) => (
          <td aria-colindex={column.index + 2} className={cn(cellPadding, 'overflow-hidden whitespace-nowrap')}>
            <GridCell
              cell={model.cellAt(library.repoId, model.people[column.index]!.email)}
              libraryUncertain={library.uncertain}
              t={t}
            />
          </td>
        )}
      />
    </tr>
  );
}

// The column window stays the same object while the same people are in view at the same places, so
// that a vertical scroll leaves the rows already shown alone.
function useColumnWindow(items: readonly SpacedItem[], gapAfter: number): ColumnWindow {
  const shape = `${items.map(({ item, gapBefore }) => `${item.index}:${gapBefore}`).join(',')}|${gapAfter}`;
  // The shape names everything the window holds, so it alone decides when the window is new.
  return useMemo(() => ({ items, gapAfter }), [shape]);
}

function GridTable({ model }: { model: AccessGrid }) {
  const { t } = useTranslation();
  const box = useRef<HTMLDivElement>(null);
  const { libraries, people } = model;
  const libraryKey = useIndexKey(libraries, repoIdOf);
  const personKey = useIndexKey(people, emailOf);
  const language = useLanguage();
  const personWidth = personWidthFor(t, language);
  const estimatePersonWidth = useCallback(() => personWidth, [personWidth]);
  const rows = useVirtualRows(box, {
    count: libraries.length,
    estimateSize: rowHeight,
    getKey: libraryKey,
    paddingStart: HEADER_HEIGHT,
    overscan: ROW_OVERSCAN,
    box: 'free',
  });
  const virtualColumns = useVirtualRows(box, {
    count: people.length,
    estimateSize: estimatePersonWidth,
    getKey: personKey,
    horizontal: true,
    paddingStart: LIBRARY_WIDTH,
    overscan: COLUMN_OVERSCAN,
    box: 'free',
  });
  const columns = useColumnWindow(virtualColumns.items, virtualColumns.gapAfter);
  useScrolledSideways(box);
  // A row is drawn again only when the people in view change, not when the rows around it come and go
  // with a vertical scroll.
  const drawRow = useDrawnRows(
    useCallback(
      (index: number) => <GridRow model={model} index={index} columns={columns} t={t} />,
      [model, columns, t],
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

  // Focused from outside, the box comes whole into the window, its top under the shell's header.
  const placeOnFocus = (event: FocusEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) scrollTopUnderHeader(event.currentTarget);
  };

  return (
    <div
      ref={box}
      {...virtualBoxProps(t('shareMap.viewGrid'), cn('group/grid overflow-auto', VIRTUAL_BOX_HEIGHT.free))}
      onFocus={placeOnFocus}
    >
      <table
        className="table-fixed text-left text-sm"
        style={{ width: virtualColumns.virtualizer.getTotalSize() }}
        aria-rowcount={libraries.length + 1}
        aria-colcount={people.length + 1}
      >
        <thead className="text-muted-foreground">
          <tr aria-rowindex={1}>
            <th
              scope="col"
              aria-colindex={1}
              style={{ width: LIBRARY_WIDTH }}
              className={cn(
                columnHeaderVariants({ standing: true }),
                cellPadding,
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
                  title={people[item.index]!.label}
                  style={{ width: personWidth }}
                  className={cn(
                    columnHeaderVariants({ nowrap: true, standing: true }),
                    cellPadding,
                    'sticky top-0 z-20 truncate bg-card normal-case tracking-normal',
                  )}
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
}: {
  model: AccessGrid;
  resolvedPeopleCount: number;
}) {
  const { t } = useTranslation();
  return (
    <div className="space-y-3">
      {model.unresolvedGroups.length > 0 && (
        <p role="alert" className="rounded-md bg-status-warning-bg px-3 py-2 text-sm text-status-warning">
          {t('shareMap.gridIncomplete', { names: model.unresolvedGroups.map((group) => group.name).join(', ') })}
        </p>
      )}
      <p className="text-sm text-muted-foreground">
        {t('shareMap.gridResolvedPeople', { count: resolvedPeopleCount })}
      </p>
      {resolvedPeopleCount > MANY_GRID_COLUMNS && (
        <p className="text-sm text-status-warning">{t('shareMap.gridManyColumns')}</p>
      )}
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
      <GridTable model={model} />
    </div>
  );
});
