import { render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { scrollVirtualBox } from '@/test/virtual-layout';
import { buildAccessGrid } from './access-grid';
import { failedEntry, groupRow, userRow } from './share-map-test-support';
import { ShareMapGrid } from './ShareMapGrid';
import type { ShareMapRow } from './types';

const pad = (number: number) => String(number).padStart(3, '0');

// Every library shared directly with every person.
function rowsOf(libraries: number, people: number): ShareMapRow[] {
  return Array.from({ length: libraries * people }, (_, index) => {
    const library = Math.floor(index / people);
    const person = index % people;
    return { ...userRow(`lib ${pad(library)}`, `p${pad(person)}@x.test`, 'r', `Person ${pad(person)}`) };
  });
}

function grid(rows: ShareMapRow[], failedGroup = false) {
  const model = buildAccessGrid(rows, new Map(failedGroup ? [[9, failedEntry]] : []), 'en');
  render(<ShareMapGrid model={model} resolvedPeopleCount={model.people.length} />);
  return screen.getByRole('region', { name: 'Grid' });
}

const table = () => screen.getByRole('table');

beforeEach(async () => {
  await i18n.changeLanguage('en');
});

describe('ShareMapGrid', () => {
  it('tells its full size, holds only the libraries and people in view, and shows the rest by scrolling', () => {
    const box = grid(rowsOf(300, 41));
    expect(table()).toHaveAttribute('aria-rowcount', '301');
    expect(table()).toHaveAttribute('aria-colcount', '42');
    expect(screen.getByText('Many columns — narrow the view with the filters above.')).toBeInTheDocument();
    expect(screen.getAllByRole('cell').length).toBeLessThan((300 * 41) / 10);
    expect(screen.getByRole('rowheader', { name: 'lib 000' }).closest('tr')).toHaveAttribute('aria-rowindex', '2');
    expect(screen.queryByRole('columnheader', { name: 'Person 040' })).toBeNull();

    scrollVirtualBox(box, { top: 300 * 41, left: 41 * 176 });
    const last = screen.getByRole('rowheader', { name: 'lib 299' }).closest('tr') as HTMLElement;
    expect(last).toHaveAttribute('aria-rowindex', '301');
    expect(screen.getByRole('columnheader', { name: 'Person 040' })).toHaveAttribute('aria-colindex', '42');
    expect(within(last).getAllByText('Read only').at(-1)!.closest('td')).toHaveAttribute('aria-colindex', '42');
    // The library column stands in every row, whatever is scrolled sideways, and is edged off while it is.
    expect(screen.getByRole('columnheader', { name: 'Library' })).toHaveAttribute('aria-colindex', '1');
    expect(screen.queryByRole('columnheader', { name: 'Person 000' })).toBeNull();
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
    expect(screen.getAllByRole('cell')[0]).toHaveClass('px-3', 'py-2');
    expect(screen.getByRole('alert')).toHaveTextContent('unresolved groups: Finance');
    const uncertain = screen.getByRole('rowheader', { name: 'lib 001' }).closest('tr') as HTMLElement;
    expect(within(uncertain).getAllByText('Read only')[0]!.parentElement).toHaveAttribute(
      'title',
      'An unresolved group also shares this library — the real permission could be stronger.',
    );
  });
});
