import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { scrollVirtualBox, VIRTUAL_BOX, VIRTUAL_ITEM_SIZE } from '@/test/virtual-layout';
import { VirtualList } from './virtual-list';

const names = Array.from({ length: 5000 }, (_, index) => `Item ${index}`);
const nameKey = (name: string) => name;

const button = (name: string) => <button type="button">{name}</button>;

function List({
  items = names,
  draw = button,
  measured,
}: {
  items?: readonly string[];
  draw?: typeof button;
  measured?: boolean;
}) {
  return (
    <>
      <VirtualList
        items={items}
        itemKey={nameKey}
        estimateSize={measured === false ? VIRTUAL_ITEM_SIZE / 2 : VIRTUAL_ITEM_SIZE}
        measured={measured}
        label="Things"
        boxClassName="max-h-96"
      >
        {draw}
      </VirtualList>
      <button type="button">Elsewhere</button>
    </>
  );
}

const scrollTo = (top: number) => act(() => scrollVirtualBox(screen.getByRole('region', { name: 'Things' }), { top }));

describe('VirtualList', () => {
  it('moves its box by the paging keys once the box holds the focus, leaving an item its own keys', () => {
    render(<List />);
    const box = screen.getByRole('region', { name: 'Things' });
    fireEvent.keyDown(box, { key: 'PageDown' });
    expect(box.scrollTop).toBe(VIRTUAL_BOX.height * 0.9);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Item 0' }), { key: 'Home' });
    expect(box.scrollTop).toBe(VIRTUAL_BOX.height * 0.9);
    fireEvent.keyDown(box, { key: 'Home' });
    expect(box.scrollTop).toBe(0);
  });

  it('puts only the items in view into the document, each telling the whole length and its place', () => {
    render(<List />);
    const items = screen.getAllByRole('listitem');
    expect(items.length).toBeGreaterThan(0);
    expect(items.length).toBeLessThan(50);
    expect(items[0]).toHaveAttribute('aria-setsize', '5000');
    expect(items[0]).toHaveAttribute('aria-posinset', '1');

    scrollTo(40 * 3000);
    expect(screen.queryByText('Item 0')).toBeNull();
    const shown = screen.getByText('Item 3000').closest('li')!;
    expect(shown).toHaveAttribute('aria-posinset', '3001');
    expect(shown).toHaveAttribute('aria-setsize', '5000');
  });

  it('keeps the focused item in the document while it scrolls out of view, and the focus on it', () => {
    render(<List />);
    const first = screen.getByRole('button', { name: 'Item 2' });
    act(() => first.focus());
    scrollTo(40 * 2500);
    expect(screen.getByText('Item 2500')).toBeInTheDocument();
    expect(first).toBeInTheDocument();
    expect(document.activeElement).toBe(first);
    scrollTo(0);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Item 2' }));

    // Once the focus leaves the list, an item out of view goes.
    act(() => screen.getByRole('button', { name: 'Elsewhere' }).focus());
    scrollTo(40 * 2500);
    expect(screen.queryByText('Item 2')).toBeNull();
  });

  it('follows the focused item by its key when the list around it changes', () => {
    const { rerender } = render(<List />);
    act(() => screen.getByRole('button', { name: 'Item 1' }).focus());
    scrollTo(40 * 1000);
    rerender(<List items={names.slice(1)} />);
    const kept = screen.getByRole('button', { name: 'Item 1' });
    expect(document.activeElement).toBe(kept);
    expect(kept.closest('li')).toHaveAttribute('aria-posinset', '1');
    expect(kept.closest('li')).toHaveAttribute('aria-setsize', '4999');
  });

  it('draws an item once while it stays shown, and every shown item again for new content', () => {
    const drawn: string[] = [];
    const counted = () => (name: string) => {
      drawn.push(name);
      return button(name);
    };
    const first = counted();
    const { rerender } = render(<List draw={first} />);
    const shownFirst = new Set(drawn);
    scrollTo(10 * VIRTUAL_ITEM_SIZE);
    expect(screen.getByText('Item 25')).toBeInTheDocument();
    expect(drawn.filter((name) => shownFirst.has(name))).toEqual([...shownFirst]);

    drawn.length = 0;
    rerender(<List draw={counted()} />);
    expect(drawn).toEqual(screen.getAllByRole('listitem').map((item) => item.textContent));
  });

  it('keeps the estimate of items it is told not to measure, whatever they are drawn at', () => {
    render(<List measured={false} />);
    scrollTo(1000 * (VIRTUAL_ITEM_SIZE / 2));
    const item = screen.getAllByRole('listitem')[0]!;
    const first = Number(item.getAttribute('aria-posinset')) - 1;
    expect(first).toBeGreaterThan(900);
    // The items drawn at the top before the scroll kept their estimate too.
    expect(item.style.marginTop).toBe(`${first * (VIRTUAL_ITEM_SIZE / 2)}px`);
  });
});
