import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { scrollVirtualBox, VIRTUAL_BOX } from '@/test/virtual-layout';
import { buildAccessGrid, type AccessGrid } from './access-grid';
import { failedEntry, groupRow, member, resolved, userRow } from './share-map-test-support';
import { ShareMapGrid } from './ShareMapGrid';
import { filterShareMapRows } from './share-map-model';
import type { ShareMapRow } from './types';

// The grid's sizes in pixels (a person's column as wide as it is without a canvas to measure in).
const HEADER_HEIGHT = 36;
const ROW_HEIGHT = 37;
const LIBRARY_WIDTH = 256;
const PERSON_WIDTH = 176;

const pad = (number: number) => String(number).padStart(3, '0');

// Every library shared directly with every person.
function rowsOf(libraries: number, people: number): ShareMapRow[] {
  return Array.from({ length: libraries * people }, (_, index) => {
    const library = Math.floor(index / people);
    const person = index % people;
    return { ...userRow(`lib ${pad(library)}`, `p${pad(person)}@x.test`, 'r', `Person ${pad(person)}`) };
  });
}

const gridOf = (model: AccessGrid) => <ShareMapGrid model={model} resolvedPeopleCount={model.people.length} />;

function grid(rows: ShareMapRow[], failedGroup = false) {
  const model = buildAccessGrid(rows, new Map(failedGroup ? [[9, failedEntry]] : []), 'en');
  const { rerender } = render(gridOf(model));
  const box = screen.getByRole('region', { name: 'Grid' });
  // The test window scrolls nothing by itself: the box moves where the virtualizers scroll it at once,
  // and tells it later, as a browser's would.
  box.scrollTo = ((place: ScrollToOptions) => {
    if (place.top !== undefined) box.scrollTop = place.top;
    if (place.left !== undefined) box.scrollLeft = place.left;
    queueMicrotask(() => fireEvent.scroll(box));
  }) as typeof box.scrollTo;
  Object.defineProperties(box, {
    scrollHeight: { value: HEADER_HEIGHT + model.libraries.length * ROW_HEIGHT },
    scrollWidth: { value: LIBRARY_WIDTH + model.people.length * PERSON_WIDTH },
  });
  return { box, rerender: (next: ShareMapRow[]) => rerender(gridOf(buildAccessGrid(next, new Map(), 'en'))) };
}

// A key pressed on the focused cell, and the scroll it starts told.
const press = (key: string, init: { ctrlKey?: boolean } = {}) =>
  act(async () => {
    fireEvent.keyDown(document.activeElement!, { key, ...init });
  });
const focused = () => document.activeElement as HTMLElement;
const tabStops = (box: HTMLElement) => [...box.querySelectorAll('[tabindex="0"]')];
// What takes the focus in a person's cell: the picture of its access, named as the cell.
const cellStop = (name: string) => within(screen.getByRole('gridcell', { name })).getByRole('img', { name });

const table = () => screen.getByRole('grid');

beforeEach(async () => {
  await i18n.changeLanguage('en');
});

describe('ShareMapGrid', () => {
  it('tells its full size, holds only the libraries and people in view, and shows the rest by scrolling', () => {
    const { box } = grid(rowsOf(300, 41));
    expect(table()).toHaveAttribute('aria-rowcount', '301');
    expect(table()).toHaveAttribute('aria-colcount', '42');
    expect(screen.getByText('Many columns — narrow the view with the filters above.')).toBeInTheDocument();
    expect(screen.getAllByRole('gridcell').length).toBeLessThan((300 * 41) / 10);
    expect(screen.getByRole('rowheader', { name: 'lib 000' }).closest('tr')).toHaveAttribute('aria-rowindex', '2');
    expect(screen.queryByRole('columnheader', { name: 'Person 040' })).toBeNull();

    scrollVirtualBox(box, { top: 300 * 41, left: 41 * 176 });
    const last = screen.getByRole('rowheader', { name: 'lib 299' }).closest('tr') as HTMLElement;
    expect(last).toHaveAttribute('aria-rowindex', '301');
    expect(screen.getByRole('columnheader', { name: 'Person 040' })).toHaveAttribute('aria-colindex', '42');
    expect(within(last).getAllByText('Read only').at(-1)!.closest('td')).toHaveAttribute('aria-colindex', '42');
    // The library column stands in every row, whatever is scrolled sideways, and is edged off while it is.
    expect(screen.getByRole('columnheader', { name: 'Library' })).toHaveAttribute('aria-colindex', '1');
    // The first person stays drawn as the column of the grid's tab stop; the next is left out.
    expect(screen.queryByRole('columnheader', { name: 'Person 001' })).toBeNull();
    expect(box).toHaveAttribute('data-scrolled-sideways');
    scrollVirtualBox(box, { left: 0 });
    expect(box).not.toHaveAttribute('data-scrolled-sideways');
  });

  it('gives 40 people no hint, pads its header as its body and writes names unspaced', () => {
    grid([...rowsOf(2, 40), groupRow('lib 001', 9, 'rw', 'Finance')], true);
    expect(screen.queryByText(/Many columns/)).toBeNull();
    const person = screen.getByRole('columnheader', { name: 'Person 000' });
    expect(person).toHaveClass('px-3', 'py-2', 'normal-case', 'tracking-normal');
    expect(person).not.toHaveClass('px-4', 'tracking-wide');
    expect(screen.getAllByRole('gridcell')[0]).toHaveClass('px-3', 'py-2');
    expect(screen.getByRole('alert')).toHaveTextContent('unresolved groups: Finance');
    const uncertain = screen.getByRole('rowheader', { name: 'lib 001' }).closest('tr') as HTMLElement;
    expect(within(uncertain).getAllByText('Read only')[0]!).toHaveAttribute(
      'title',
      'An unresolved group also shares this library — the real permission could be stronger.',
    );
  });

  it('is one tab stop whose keys move the focus from cell to cell, drawing and scrolling to one out of view', async () => {
    const { box } = grid(rowsOf(300, 41));
    expect(box).not.toHaveAttribute('tabindex');
    const first = cellStop('lib 000, Person 000: Read only');
    expect(tabStops(box)).toEqual([first]);
    act(() => first.focus());
    // Space has nothing to press on a cell, and is kept from scrolling the page away from it.
    expect(fireEvent.keyDown(first, { key: ' ' })).toBe(false);
    expect(focused()).toBe(first);

    const steps: ReadonlyArray<[string, { ctrlKey?: boolean }, string]> = [
      ['ArrowRight', {}, 'lib 000, Person 001: Read only'],
      ['ArrowDown', {}, 'lib 001, Person 001: Read only'],
      ['ArrowLeft', {}, 'lib 001, Person 000: Read only'],
      ['ArrowLeft', {}, 'lib 001'],
      // The library column is the first: a step further left stays on it.
      ['ArrowLeft', {}, 'lib 001'],
      ['ArrowUp', {}, 'lib 000'],
      ['ArrowUp', {}, 'Library'],
      ['ArrowRight', {}, 'Person 000'],
      ['ArrowDown', {}, 'lib 000, Person 000: Read only'],
      ['End', {}, 'lib 000, Person 040: Read only'],
      ['Home', {}, 'lib 000'],
      ['PageDown', {}, 'lib 012'],
      ['PageUp', {}, 'lib 000'],
      ['End', { ctrlKey: true }, 'lib 299, Person 040: Read only'],
      ['Home', { ctrlKey: true }, 'Library'],
    ];
    for (const [key, init, name] of steps) {
      await press(key, init);
      expect(focused(), `${key} to ${name}`).toHaveAccessibleName(name);
      expect(tabStops(box), `${key}: one tab stop`).toEqual([focused()]);
    }
    expect(box.scrollTop).toBe(0);

    // The last cell was out of view: it is drawn, focused and scrolled to, clear of the standing header
    // and library column.
    await press('End', { ctrlKey: true });
    const last = focused();
    expect(last).toHaveAccessibleName('lib 299, Person 040: Read only');
    expect(box.scrollTop).toBe(box.scrollHeight - VIRTUAL_BOX.height);
    expect(box.scrollLeft).toBe(box.scrollWidth - VIRTUAL_BOX.width);
    // A page up goes above the view: its row comes to stand right under the header.
    await press('PageUp');
    expect(focused()).toHaveAccessibleName('lib 287, Person 040: Read only');
    expect(box.scrollTop).toBe(287 * ROW_HEIGHT);
    await press('PageDown');
    // Scrolled away and back, the focused cell has stayed in the document and kept the focus.
    scrollVirtualBox(box, { top: 0, left: 0 });
    expect(screen.getByRole('rowheader', { name: 'lib 000' })).toBeInTheDocument();
    expect(last).toBeInTheDocument();
    expect(focused()).toBe(last);
    scrollVirtualBox(box, { top: 300 * ROW_HEIGHT, left: 41 * PERSON_WIDTH });
    expect(focused()).toBe(last);
  });

  it('keeps the focus on a cell when a new model moves it or takes it away', async () => {
    const { box, rerender } = grid(rowsOf(20, 5));
    act(() => cellStop('lib 000, Person 001: Read only').focus());
    // A person sorted before the focused one moves its column: the focus and the tab stop stay with it.
    rerender([...rowsOf(20, 5), userRow('lib 000', 'early@x.test', 'rw', 'Person 000a')]);
    expect(focused()).toHaveAccessibleName('lib 000, Person 001: Read only');
    expect(focused().closest('td')).toHaveAttribute('aria-colindex', '4');
    expect(tabStops(box)).toEqual([focused()]);

    await press('End', { ctrlKey: true });
    expect(focused()).toHaveAccessibleName('lib 019, Person 004: Read only');
    // A narrower filter leaves no such cell: the focus goes to the one at its place within the new size.
    rerender(rowsOf(3, 2));
    expect(focused()).toHaveAccessibleName('lib 002, Person 001: Read only');
    expect(tabStops(box)).toEqual([focused()]);
  });

  const members = new Map([
    [1, resolved(member('ann@x.test', 'Ann'), member('bob@x.test', 'Bob'))],
    [9, failedEntry],
  ]);
  const namedRows = [
    userRow('Alpha', 'ann@x.test', 'r', 'Ann'),
    groupRow('Alpha', 1, 'rw', 'Team'),
    userRow('Beta', 'ann@x.test', 'custom-7', 'Ann'),
    userRow('Beta', 'bob@x.test', 'r', 'Bob'),
    userRow('Beta', 'bob@x.test', 'custom-7', 'Bob'),
    userRow('Gamma', 'ann@x.test', 'r', 'Ann'),
    groupRow('Gamma', 9, 'rw', 'Lost'),
    userRow('The quarterly reports of every regional office', 'cy@x.test', 'r', 'Cyrus Bartholomew-Featherstonehaugh'),
  ];

  it.each([
    ['direct and via group', 'Alpha, Ann: Read and write. Direct and via group'],
    ['via group only', 'Alpha, Bob: Read and write. Via group'],
    ['no access', 'Alpha, Cyrus Bartholomew-Featherstonehaugh: No access'],
    ['only a code of the server', 'Beta, Ann: Unknown code: custom-7'],
    ['a permission and a code of the server', 'Beta, Bob: Read only. Unknown code: custom-7'],
    [
      'a permission where an unresolved group also shares',
      'Gamma, Ann: Read only. An unresolved group also shares this library — the real permission could be stronger.',
    ],
    [
      'no known access where an unresolved group shares',
      'Gamma, Bob: An unresolved group shares this library — membership unknown.',
    ],
  ])('names a cell of %s by its library, person and access', (_, name) => {
    const model = buildAccessGrid(namedRows, members, 'en');
    render(gridOf(model));
    expect(screen.getByRole('gridcell', { name })).toBeInTheDocument();
  });

  it.each([
    ['the group target', { target: 'group' }, 'Beta, Ann: No access through a group'],
    ['the person target', { target: 'user' }, 'Alpha, Ann: No direct access'],
    ['the permission', { permission: 'r' }, 'Alpha, Ann: No access with the chosen permission'],
    ['the search', { query: ' B ' }, 'Alpha, Ann: No access that matches the search'],
    ['more than one', { target: 'user', permission: 'r' }, 'Alpha, Ann: No access that the filters show'],
  ] as const)('names an empty cell by what %s filter leaves out', (_, set, name) => {
    const rows = [
      groupRow('Alpha', 1, 'rw', 'Team'),
      userRow('Alpha', 'bob@x.test', 'r', 'Bob'),
      userRow('Beta', 'ann@x.test', 'r', 'Ann'),
      groupRow('Beta', 2, 'r', 'Others'),
    ];
    const teams = new Map([
      [1, resolved(member('ann@x.test', 'Ann'), member('bob@x.test', 'Bob'))],
      [2, resolved(member('cy@x.test', 'Cy'))],
    ]);
    const filters = { target: 'all', permission: 'all', query: '', ...set } as const;
    const model = buildAccessGrid(filterShareMapRows(rows, filters), teams, 'en');
    render(<ShareMapGrid model={model} resolvedPeopleCount={model.people.length} filters={filters} />);
    expect(screen.getByRole('gridcell', { name })).toBeInTheDocument();
  });

  it("shows a cell without access as a muted dash that screen readers leave out, the cell's name telling it", () => {
    render(gridOf(buildAccessGrid(namedRows, members, 'en')));
    const cell = screen.getByRole('gridcell', { name: 'Alpha, Cyrus Bartholomew-Featherstonehaugh: No access' });
    expect(within(cell).getByText('–')).toHaveAttribute('aria-hidden', 'true');
  });

  it('names the people and libraries by their whole labels, cut or not, with their hover titles', () => {
    render(gridOf(buildAccessGrid(namedRows, members, 'en')));
    const person = screen.getByRole('columnheader', { name: 'Cyrus Bartholomew-Featherstonehaugh' });
    expect(person).toHaveClass('truncate');
    expect(person).toHaveAttribute('title', 'Cyrus Bartholomew-Featherstonehaugh');
    const library = screen.getByRole('rowheader', { name: 'The quarterly reports of every regional office' });
    expect(library).toHaveClass('truncate');
    expect(library).toHaveAttribute('title', 'The quarterly reports of every regional office');
  });
});
