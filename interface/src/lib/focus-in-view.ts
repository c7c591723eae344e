/** The room the shell's header and the notifications take at the window's top and bottom. */
export function shellRoom(): { top: number; bottom: number } {
  const padding = getComputedStyle(document.documentElement);
  return { top: parseFloat(padding.scrollPaddingTop) || 0, bottom: parseFloat(padding.scrollPaddingBottom) || 0 };
}

/**
 * The attribute of a block that is brought into view as a whole when something in it takes the
 * focus: a card, a panel, a grid's box, a detail page's head with its way back.
 */
export const VIEW_BLOCK = 'data-view-block';
export const viewBlock = { [VIEW_BLOCK]: '' } as const;

/** The air kept between a block brought into view and the shell's header (or the notifications). */
export const VIEW_MARGIN_PX = 16;

const scroller = () => document.scrollingElement ?? document.documentElement;

// How far the page would scroll for the element's top to stand right under the shell's header.
const distanceToTop = (element: Element) => element.getBoundingClientRect().top - shellRoom().top;

/** Scrolls the page up to an element whose top has gone above what is free to see, under the shell's header. */
export function bringTopIntoView(element: HTMLElement) {
  const above = distanceToTop(element);
  if (above < 0) window.scrollTo({ top: window.scrollY + above });
}

/** The part of the window that is free to see: below the shell's header, above the notifications. */
function freeArea(): { top: number; bottom: number } {
  const { top, bottom } = shellRoom();
  return { top, bottom: window.innerHeight - bottom };
}

/**
 * How far to scroll so that the element's block stands whole in the free area, its top a margin
 * under the header (or its foot a margin above the notifications): the widest of the blocks around
 * it that fits (a detail's head with its way back, around the card that holds the heading). Null
 * when even the nearest block is taller than the free area; zero when it already stands in view.
 */
function blockDistance(element: Element): number | null {
  const area = freeArea();
  const fits = (block: Element) => block.getBoundingClientRect().height <= area.bottom - area.top - 2 * VIEW_MARGIN_PX;
  let block: Element | null = null;
  for (let around = element.closest(`[${VIEW_BLOCK}]`); around !== null && fits(around);) {
    block = around;
    around = around.parentElement?.closest(`[${VIEW_BLOCK}]`) ?? null;
  }
  if (block === null)
    return element.closest(`[${VIEW_BLOCK}]`) === null && fits(element) ? placeDistance(element) : null;
  return placeDistance(block);
}

function placeDistance(block: Element): number {
  const area = freeArea();
  const box = block.getBoundingClientRect();
  if (box.top < area.top) {
    // Where the block would stand whole with the page at its top, the page goes there: the page's
    // own head (its title, search and buttons) is then seen whole above it rather than cut.
    const scrolled = scroller().scrollTop;
    const fitsAtTop = box.top + scrolled >= area.top && box.bottom + scrolled <= area.bottom - VIEW_MARGIN_PX;
    return fitsAtTop ? -scrolled : box.top - area.top - VIEW_MARGIN_PX;
  }
  if (box.bottom > area.bottom) return box.bottom - area.bottom + VIEW_MARGIN_PX;
  return 0;
}

// How far to scroll for the element's middle to stand at the middle of the free area.
function distanceToMiddle(element: Element): number {
  const area = freeArea();
  const box = element.getBoundingClientRect();
  return box.top + box.height / 2 - (area.top + area.bottom) / 2;
}

const standsWhole = (element: Element) => {
  const area = freeArea();
  const box = element.getBoundingClientRect();
  return box.top >= area.top && box.bottom <= area.bottom;
};

/**
 * Scrolls the page so that what takes the focus is seen with its block: the whole block when it
 * fits the free area, else the element itself in the middle of it, unless it stands whole in view
 * and is not `centred` (a field just shown, whose surroundings are read with it).
 */
export function bringIntoView(element: Element, { centred = false } = {}) {
  const distance = blockDistance(element) ?? (standsWhole(element) && !centred ? 0 : distanceToMiddle(element));
  if (distance !== 0) scroller().scrollTop += distance;
}

/** Scrolls the page so that the block's top stands a margin under the shell's header. */
export function scrollTopUnderHeader(element: Element) {
  window.scrollTo({ top: window.scrollY + distanceToTop(element) - VIEW_MARGIN_PX });
}

// What the user does to move the page, after which it is theirs to place.
const USER_MOVES = ['wheel', 'keydown', 'pointerdown', 'touchstart'] as const;

/**
 * Scrolls the page so that the block's top stands a margin under the shell's header, and keeps it
 * there while what holds it changes height (a line coming or going above it as its data arrives)
 * until the user moves the page. Returns what stops keeping it.
 */
export function keepTopUnderHeader(element: Element, holder: Element): () => void {
  scrollTopUnderHeader(element);
  let placed = window.scrollY;
  const observer = new ResizeObserver(() => {
    if (window.scrollY !== placed) return stop();
    scrollTopUnderHeader(element);
    placed = window.scrollY;
  });
  function stop() {
    observer.disconnect();
    for (const type of USER_MOVES) window.removeEventListener(type, stop, true);
  }
  observer.observe(holder);
  for (const type of USER_MOVES) window.addEventListener(type, stop, { capture: true, passive: true });
  return stop;
}

/**
 * Focuses a field that a step or panel has just shown and brings it into view with its block, or,
 * when the block is taller than what is free to see, scrolls the field to the middle of it.
 */
export function focusInView(element: HTMLElement | null) {
  if (element === null) return;
  element.focus({ preventScroll: true });
  bringIntoView(element, { centred: true });
}
