import { afterEach, describe, expect, it } from 'vitest';
import { toastRoomFor } from './useToastRoom';

const WINDOW = 800;
const PADDING = 32;
const STACK = 120;

// A page whose main area's content ends `foot` px down the document, scrolled to its end.
function pageWithFoot(foot: number) {
  const main = document.createElement('main');
  main.style.paddingBottom = `${PADDING}px`;
  document.body.append(main);
  const height = foot + PADDING;
  const scrollTop = Math.max(0, height - WINDOW);
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: WINDOW });
  const page = document.documentElement;
  Object.defineProperty(page, 'scrollTop', { configurable: true, value: scrollTop });
  main.getBoundingClientRect = () => new DOMRect(0, -scrollTop, 1000, height);
  return main;
}

describe('the room kept for the notifications', () => {
  afterEach(() => document.body.replaceChildren());

  it.each([
    { name: 'a short page whose foot stands clear of the stack', foot: 500, room: 0 },
    // It then scrolls by as much as the stack covers its foot: 720 + 32 + 88 - 800 = 40 px.
    { name: 'a short page whose foot the stack would cover', foot: 720, room: STACK - PADDING },
    { name: 'a long page, beyond its own foot padding', foot: 3000, room: STACK - PADDING },
  ])('lets the page scroll its foot above the stack, for $name', ({ foot, room }) => {
    expect(toastRoomFor(pageWithFoot(foot), STACK)).toBe(room);
  });
});
