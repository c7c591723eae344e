import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TOAST_ROOM, toastRoomFor, useToastRoom } from './useToastRoom';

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

describe('the stack measured once', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    document.body.replaceChildren();
  });

  it('keeps the stack height and the room from one observer, and takes the height away with the stack', () => {
    const observers: string[][] = [];
    vi.stubGlobal(
      'ResizeObserver',
      class {
        watched: string[] = [];
        constructor() {
          observers.push(this.watched);
        }
        observe(element: Element) {
          this.watched.push(element.tagName);
        }
        disconnect() {}
      },
    );
    pageWithFoot(3000);
    const stack = document.createElement('section');
    Object.defineProperty(stack, 'offsetHeight', { value: STACK - 16 });
    document.body.append(stack);
    const root = document.documentElement.style;
    const { unmount } = renderHook(() => useToastRoom({ current: stack }, 16));
    expect(root.getPropertyValue('--toast-stack')).toBe(`${STACK}px`);
    expect(root.getPropertyValue(TOAST_ROOM)).toBe(`${STACK - PADDING}px`);
    expect(observers).toEqual([['SECTION', 'BODY']]);
    unmount();
    expect(root.getPropertyValue('--toast-stack')).toBe('');
  });
});
