import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { focusElement } from './focus-return';
import { focusInView, keepTopUnderHeader, VIEW_BLOCK, VIEW_MARGIN_PX } from './focus-in-view';

// A window 800 px tall under a header 100 px tall, with nothing at its foot.
const HEADER = 100;
const WINDOW = 800;

// How far the page was scrolled, as the test window keeps no scroll of its own.
let scrolled = 0;

const at = (element: Element, top: number, height: number) => {
  element.getBoundingClientRect = () => new DOMRect(0, top, 100, height);
};

function blockWithButton(block: { top: number; height: number }, buttonTop: number) {
  const card = document.createElement('div');
  card.setAttribute(VIEW_BLOCK, '');
  const button = document.createElement('button');
  card.append(button);
  document.body.append(card);
  at(card, block.top, block.height);
  at(button, buttonTop, 36);
  return button;
}

describe('bringing what takes the focus into view', () => {
  beforeEach(() => {
    scrolled = 0;
    document.documentElement.style.scrollPaddingTop = `${HEADER}px`;
    Object.defineProperty(window, 'innerHeight', { configurable: true, value: WINDOW });
    Object.defineProperty(document.documentElement, 'scrollTop', {
      configurable: true,
      get: () => scrolled,
      set: (top: number) => {
        scrolled = top;
      },
    });
  });
  afterEach(() => {
    document.body.replaceChildren();
    document.documentElement.removeAttribute('style');
  });

  it.each([
    // A panel whose top border hides under the header comes down whole, a margin under it.
    { name: 'under the header', block: { top: 60, height: 300 }, button: 300, by: 60 - HEADER - VIEW_MARGIN_PX },
    { name: 'whole in view', block: { top: 200, height: 300 }, button: 300, by: 0 },
    { name: 'past the foot', block: { top: 700, height: 200 }, button: 850, by: 900 - WINDOW + VIEW_MARGIN_PX },
    // A block taller than the free area brings only the element, to the middle, unless it is in view.
    { name: 'taller, element out of view', block: { top: 0, height: 2000 }, button: 1000, by: 1018 - 450 },
    { name: 'taller, element in view', block: { top: 0, height: 2000 }, button: 400, by: 0 },
  ])('focuses a control with its block $name', ({ block, button, by }) => {
    const control = blockWithButton(block, button);
    expect(focusElement(control)).toBe(true);
    expect(scrolled).toBe(by);
  });

  it('scrolls to the page top instead where the block stands whole there, so the page head is not cut', () => {
    scrolled = 200;
    focusElement(blockWithButton({ top: 60, height: 300 }, 100));
    expect(scrolled).toBe(0);
    // A block lower on the page, which would not stand whole at the top, comes a margin under the header.
    scrolled = 500;
    focusElement(blockWithButton({ top: 60, height: 300 }, 100));
    expect(scrolled).toBe(500 + 60 - HEADER - VIEW_MARGIN_PX);
  });

  it('brings the widest block around the control that fits: a detail head with its way back above the card', () => {
    const button = blockWithButton({ top: 150, height: 300 }, 200);
    const head = document.createElement('div');
    head.setAttribute(VIEW_BLOCK, '');
    button.parentElement!.before(head);
    head.append(button.parentElement!);
    at(head, 90, 360);
    expect(focusElement(button)).toBe(true);
    expect(scrolled).toBe(90 - HEADER - VIEW_MARGIN_PX);
    // Around a head too tall to fit, the card alone is brought.
    at(head, 0, 2000);
    at(button.parentElement!, 60, 300);
    scrolled = 0;
    focusElement(button);
    expect(scrolled).toBe(60 - HEADER - VIEW_MARGIN_PX);
  });

  it('centres a shown field only when its block is taller than the free area', () => {
    focusInView(blockWithButton({ top: 200, height: 300 }, 400));
    expect(scrolled).toBe(0);
    const field = blockWithButton({ top: 0, height: 2000 }, 400);
    focusInView(field);
    expect(document.activeElement).toBe(field);
    expect(scrolled).toBe(418 - 450);
  });
});

describe('keeping a block under the header', () => {
  let resized: () => void = () => {};
  beforeEach(() => {
    document.documentElement.style.scrollPaddingTop = `${HEADER}px`;
    vi.stubGlobal(
      'ResizeObserver',
      class {
        constructor(callback: () => void) {
          resized = callback;
        }
        observe() {}
        disconnect() {
          resized = () => {};
        }
      },
    );
    window.scrollTo = ((options: ScrollToOptions) => {
      Object.defineProperty(window, 'scrollY', { configurable: true, value: options.top });
    }) as typeof window.scrollTo;
    Object.defineProperty(window, 'scrollY', { configurable: true, value: 0 });
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    document.documentElement.removeAttribute('style');
  });

  it('follows a line coming above it until the user moves the page', () => {
    const box = document.createElement('div');
    const place = (top: number) => (box.getBoundingClientRect = () => new DOMRect(0, top - window.scrollY, 100, 500));
    place(1200);
    keepTopUnderHeader(box, document.body);
    expect(window.scrollY).toBe(1200 - HEADER - VIEW_MARGIN_PX);
    // A warning comes above the box as the data arrives: the box keeps its place under the header.
    place(1236);
    resized();
    expect(window.scrollY).toBe(1236 - HEADER - VIEW_MARGIN_PX);
    // Once the user moves the page, the page is theirs.
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'PageDown' }));
    place(1272);
    resized();
    expect(window.scrollY).toBe(1236 - HEADER - VIEW_MARGIN_PX);
  });
});
