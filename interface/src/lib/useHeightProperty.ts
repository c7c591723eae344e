import { useLayoutEffect, type RefObject } from 'react';
import { setRoomKeepingView } from './room-keeping-view';

export interface HeightPropertyOptions {
  /** Pixels added to the element's height. */
  extraPx?: number;
  /** The room shrinks only as far as the window's view stays put (see `setRoomKeepingView`). */
  keepView?: boolean;
}

/**
 * Keeps an element's height, and `extraPx` more, in a custom property of the document root for as
 * long as the element is mounted: what stands over the page (the shell's header, the notification
 * stack) tells the page how much room to keep clear. With `keepView`, room that the window's view
 * still reaches into outlives the element until the page is scrolled up.
 */
export function useHeightProperty(
  ref: RefObject<HTMLElement>,
  property: string,
  { extraPx = 0, keepView = false }: HeightPropertyOptions = {},
) {
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    const root = document.documentElement;
    const set = (px: number) => {
      if (keepView) setRoomKeepingView(property, px);
      else if (px > 0) root.style.setProperty(property, `${px}px`);
      else root.style.removeProperty(property);
    };
    const publish = () => set(element.offsetHeight + extraPx);
    publish();
    const observer = new ResizeObserver(publish);
    observer.observe(element);
    return () => {
      observer.disconnect();
      set(0);
    };
  }, [ref, property, extraPx, keepView]);
}
