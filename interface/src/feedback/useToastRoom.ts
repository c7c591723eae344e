import { useLayoutEffect, type RefObject } from 'react';
import { setRoomKeepingView } from '@/lib/room-keeping-view';
import { setHeightProperty } from '@/lib/useHeightProperty';

export const TOAST_ROOM = '--toast-room';
/** The stack's height and its offset from the window's foot, which what takes the focus stands clear of. */
const TOAST_STACK = '--toast-stack';

const roomNow = () => parseFloat(document.documentElement.style.getPropertyValue(TOAST_ROOM)) || 0;

/**
 * The room the page needs under its content for its foot to stand above a stack `stackPx` tall at
 * the window's foot once the page is scrolled to its end. A page whose foot stands clear of the
 * stack at its end needs none (a short page then does not scroll); any other needs the stack's
 * height beyond its own foot padding, which lets it scroll by as much as the stack overlaps its foot.
 */
export function toastRoomFor(main: HTMLElement, stackPx: number): number {
  const page = document.scrollingElement ?? document.documentElement;
  const padding = parseFloat(getComputedStyle(main).paddingBottom) || 0;
  const ownPadding = padding - roomNow();
  // In the document's own coordinates, without the room kept now.
  const foot = main.getBoundingClientRect().bottom + page.scrollTop - padding;
  const endScroll = Math.max(0, foot + ownPadding - window.innerHeight);
  const overlap = foot - endScroll - (window.innerHeight - stackPx);
  return overlap > 0 ? Math.max(0, Math.ceil(stackPx - ownPadding)) : 0;
}

/**
 * Keeps TOAST_STACK and TOAST_ROOM on the document root while the stack is shown, following the
 * stack's height and the page's, from one measure of the stack: a toast that leaves must not pull a
 * page scrolled to its foot down under the pointer.
 */
export function useToastRoom(stack: RefObject<HTMLElement>, extraPx: number) {
  useLayoutEffect(() => {
    const element = stack.current;
    if (element === null) return;
    // The page is looked up at each measure and watched through the body that holds it: signing in
    // or out draws another page while a toast stays. The body is at least as tall as the window, so
    // it follows the window's height too, which is all a short page's room depends on.
    const publish = () => {
      const stackPx = element.offsetHeight + extraPx;
      setHeightProperty(TOAST_STACK, stackPx);
      const main = document.querySelector('main');
      if (main !== null) setRoomKeepingView(TOAST_ROOM, toastRoomFor(main, stackPx));
    };
    publish();
    const observer = new ResizeObserver(publish);
    observer.observe(element);
    observer.observe(document.body);
    return () => {
      observer.disconnect();
      setHeightProperty(TOAST_STACK, 0);
      setRoomKeepingView(TOAST_ROOM, 0);
    };
  }, [stack, extraPx]);
}
