import { useRef, type ReactNode } from 'react';

/**
 * The rows a virtual list has drawn, kept by index while `draw` stays the same function. A render
 * that only scrolls the list (or measures its rows, or ends its scrolling) hands React, for each row
 * still shown, the element drawn before, and React passes over that row: only the rows coming into
 * view are drawn. A row reads what it shows through `draw`, so a caller whose rows or row state
 * change gives a new `draw`, and every row is drawn again. Only the rows of the latest render are kept.
 */
export function useDrawnRows(draw: (index: number) => ReactNode): (index: number) => ReactNode {
  const kept = useRef({ draw, rows: new Map<number, ReactNode>() });
  if (kept.current.draw !== draw) kept.current = { draw, rows: new Map() };
  const before = kept.current.rows;
  const now = new Map<number, ReactNode>();
  kept.current.rows = now;
  return (index) => {
    if (!now.has(index)) now.set(index, before.has(index) ? before.get(index) : draw(index));
    return now.get(index);
  };
}
