/** The room the shell's header and the notifications take at the window's top and bottom. */
export function shellRoom(): { top: number; bottom: number } {
  const padding = getComputedStyle(document.documentElement);
  return { top: parseFloat(padding.scrollPaddingTop) || 0, bottom: parseFloat(padding.scrollPaddingBottom) || 0 };
}

// How far the page would scroll for the element's top to stand right under the shell's header.
const distanceToTop = (element: HTMLElement) => element.getBoundingClientRect().top - shellRoom().top;

/** Scrolls the page up to an element whose top has gone above what is free to see, under the shell's header. */
export function bringTopIntoView(element: HTMLElement) {
  const above = distanceToTop(element);
  if (above < 0) window.scrollTo({ top: window.scrollY + above });
}

/** Scrolls the page so that the element's top stands right under the shell's header. */
export function scrollTopUnderHeader(element: HTMLElement) {
  window.scrollTo({ top: window.scrollY + distanceToTop(element) });
}

/**
 * Focuses a field that a step or panel has just shown and scrolls it to the middle of what is free
 * to see: below the shell's header and above the notifications, whose heights the document root's
 * scroll padding holds.
 */
export function focusInView(element: HTMLElement | null) {
  if (element === null) return;
  element.focus({ preventScroll: true });
  const scroller = document.scrollingElement ?? document.documentElement;
  const { top, bottom } = shellRoom();
  const box = element.getBoundingClientRect();
  const middle = top + (window.innerHeight - top - bottom) / 2;
  scroller.scrollTop += box.top + box.height / 2 - middle;
}
