import { render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import '@/i18n';
import { scrollPage, VIRTUAL_ITEM_SIZE } from '@/test/virtual-layout';
import { DataTable, type VirtualRowPlace, type VirtualRows } from './data-table';
import { TableCell } from './table-cell';
import { TableRow } from './table-row';

const COLUMNS = [
  { key: 'name', label: 'Name' },
  { key: 'open', label: 'Open', srOnly: true },
];

function table(names: readonly string[], keptIndexes?: readonly number[], change: Partial<VirtualRows> = {}) {
  const virtual: VirtualRows = {
    label: 'Everyone',
    keptIndexes,
    count: names.length,
    estimateSize: () => VIRTUAL_ITEM_SIZE,
    getKey: (index) => names[index]!,
    renderRow: (index, place) => (
      <TableRow {...place}>
        <TableCell>{names[index]}</TableCell>
        <TableCell>
          <button type="button">Open {names[index]}</button>
        </TableCell>
      </TableRow>
    ),
    ...change,
  };
  return (
    <>
      <DataTable columns={COLUMNS} virtual={virtual} />
      <button type="button">Elsewhere</button>
    </>
  );
}

const people = (count: number) => Array.from({ length: count }, (_, index) => `person ${index}`);
const shownNames = () =>
  screen
    .getAllByRole('row')
    .slice(1)
    .map((row) => within(row).getAllByRole('cell')[0]!.textContent);

describe('DataTable, virtual', () => {
  it('puts only the rows in the window in the document, and tells screen readers the full size and each place', () => {
    render(table(people(10_000)));
    const grid = screen.getByRole('table');
    expect(grid).toHaveAttribute('aria-rowcount', '10001');
    expect(screen.getAllByRole('row')[0]).toHaveAttribute('aria-rowindex', '1');
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.length).toBeGreaterThanOrEqual(window.innerHeight / VIRTUAL_ITEM_SIZE);
    expect(rows.length).toBeLessThan(40);
    expect(rows.map((row) => row.getAttribute('aria-rowindex'))).toEqual(rows.map((_, index) => String(index + 2)));
    // The page scrolls the rows, its header standing under the shell's: no box of its own to focus.
    expect(screen.getByRole('region', { name: 'Everyone' })).not.toHaveAttribute('tabindex');
    expect((grid as HTMLTableElement).tHead).toHaveClass('sticky', 'top-[var(--shell-header,0px)]');
  });

  it('keeps the estimate of rows it is told not to measure, whatever they are drawn at', () => {
    // The test window draws every row VIRTUAL_ITEM_SIZE tall; these are estimated at half that.
    const half = VIRTUAL_ITEM_SIZE / 2;
    const { container } = render(table(people(10_000), undefined, { estimateSize: () => half, measured: () => false }));
    scrollPage(1_000 * half);
    const first = Number(screen.getAllByRole('row')[1]!.getAttribute('aria-rowindex')) - 2;
    expect(first).toBeGreaterThan(900);
    const spacer = container.querySelector('tbody > tr[aria-hidden="true"] > td') as HTMLElement;
    expect(spacer.style.height).toBe(`${first * half}px`);
  });

  it('draws on a scroll only the rows it brings into view, and every shown row again for a new renderRow', () => {
    const names = people(2_000);
    const drawn: number[] = [];
    const counted = (): Partial<VirtualRows> => ({
      renderRow: (index: number, place: VirtualRowPlace) => {
        drawn.push(index);
        return (
          <TableRow {...place}>
            <TableCell>{names[index]}</TableCell>
          </TableRow>
        );
      },
    });
    const first = counted();
    const { rerender } = render(table(names, undefined, first));
    // The rows in the document once the box is laid out: the first render, made for the box's cap,
    // may have drawn a few more.
    const shownFirst = new Set(
      screen
        .getAllByRole('row')
        .slice(1)
        .map((row) => Number(row.getAttribute('aria-rowindex')) - 2),
    );
    drawn.length = 0;
    rerender(table(names, undefined, first));
    expect(drawn).toEqual([]);

    scrollPage(10 * VIRTUAL_ITEM_SIZE);
    expect(shownNames()).toContain('person 25');
    expect(drawn.length).toBeGreaterThan(0);
    expect(drawn.filter((index) => shownFirst.has(index))).toEqual([]);

    drawn.length = 0;
    rerender(table(names, undefined, counted()));
    expect(drawn.map((index) => names[index])).toEqual(shownNames());
  });

  it('shows the rows of the place scrolled to, the last one with its place, and the room above held', () => {
    const { container } = render(table(people(10_000)));
    scrollPage(9_999 * VIRTUAL_ITEM_SIZE);
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.at(-1)).toHaveTextContent('person 9999');
    expect(rows.at(-1)).toHaveAttribute('aria-rowindex', '10001');
    expect(screen.queryByText('person 0')).toBeNull();
    const spacer = container.querySelector('tbody > tr[aria-hidden="true"] > td') as HTMLElement;
    const first = Number(rows[0]!.getAttribute('data-index'));
    expect(spacer.style.height).toBe(`${first * VIRTUAL_ITEM_SIZE}px`);
  });

  it('keeps a focused row while it is scrolled away, through a reorder, and lets it go once left', () => {
    const names = people(2_000);
    const { rerender } = render(table(names));
    const button = screen.getByRole('button', { name: 'Open person 1' });
    button.focus();
    scrollPage(1_000 * VIRTUAL_ITEM_SIZE);
    expect(shownNames()).toContain('person 1000');
    expect(screen.getByRole('button', { name: 'Open person 1' })).toBe(button);
    expect(button).toHaveFocus();

    // Reversed, the focused row stands at another index, still far from the view.
    rerender(table([...names].reverse()));
    expect(button).toHaveFocus();
    expect(button.closest('tr')).toHaveAttribute('aria-rowindex', String(1_998 + 2));

    // The focus moves on, out of the rows.
    screen.getByRole('button', { name: 'Elsewhere' }).focus();
    scrollPage(500 * VIRTUAL_ITEM_SIZE);
    expect(screen.queryByRole('button', { name: 'Open person 1' })).toBeNull();
  });

  it('keeps the rows it is told to keep wherever the page is scrolled', () => {
    render(table(people(2_000), [3]));
    scrollPage(1_000 * VIRTUAL_ITEM_SIZE);
    expect(shownNames()).toContain('person 1000');
    expect(shownNames()).toContain('person 3');
    expect(shownNames()).not.toContain('person 4');
  });

  it('brings its top back into view when its rows are replaced as a whole, and keeps its place through other changes', async () => {
    const names = people(2_000);
    const { rerender } = render(table(names, undefined, { resetKey: 'page 1' }));
    scrollPage(1_000 * VIRTUAL_ITEM_SIZE);
    rerender(table([...names, 'someone new'], undefined, { resetKey: 'page 1' }));
    expect(window.scrollY).toBe(1_000 * VIRTUAL_ITEM_SIZE);
    expect(shownNames()).toContain('person 1000');

    rerender(table(people(3_000).slice(2_000), undefined, { resetKey: 'page 2' }));
    expect(window.scrollY).toBe(0);
    await waitFor(() => expect(shownNames()[0]).toBe('person 2000'));
  });
});
