import { useLayoutEffect, type RefObject } from 'react';
import { setRoomKeepingView } from '@/lib/room-keeping-view';

export const TOAST_ROOM = '--toast-room';

const roomNow = () => parseFloat(document.documentElement.style.getPropertyValue(TOAST_ROOM)) || 0;

/**
 * The room the page needs under its content for its foot to stand above a stack `stackPx` tall at
 * the window's foot, once the page is scrolled to its end: as much as the stack would overlap the
 * foot without it. A short page whose foot stands clear of the stack needs none, and does not scroll.
 */
export function toastRoomFor(main: HTMLElement, stackPx: number): number {
  const page = document.scrollingElement ?? document.documentElement;
  const room = roomNow();
  const padding = parseFloat(getComputedStyle(main).paddingBottom) || 0;
  // In the document's own coordinates, without the room kept now.
  const foot = main.getBoundingClientRect().bottom + page.scrollTop - padding;
  const height = page.scrollHeight - room;
  const endScroll = Math.max(0, height - window.innerHeight);
  const overlap = foot - endScroll - (window.innerHeight - stackPx);
  return Math.max(0, Math.ceil(overlap));
}

/**
 * Keeps TOAST_ROOM on the document root while the stack is shown, following the stack's height and
 * the page's: a toast that leaves must not pull a page scrolled to its foot down under the pointer.
 */
export function useToastRoom(stack: RefObject<HTMLElement>, extraPx: number) {
  useLayoutEffect(() => {
    const element = stack.current;
    const main = document.querySelector('main');
    if (element === null || main === null) return;
    const publish = () => setRoomKeepingView(TOAST_ROOM, toastRoomFor(main, element.offsetHeight + extraPx));
    publish();
    const observer = new ResizeObserver(publish);
    observer.observe(element);
    observer.observe(main);
    return () => {
      observer.disconnect();
      setRoomKeepingView(TOAST_ROOM, 0);
    };
  }, [stack, extraPx]);
}
