import { useLayoutEffect, type RefObject } from 'react';

export interface HeightPropertyOptions {
  /** Pixels added to the element's height. */
  extraPx?: number;
}

/**
 * Keeps an element's height, and `extraPx` more, in a custom property of the document root for as
 * long as the element is mounted: what stands over the page (the shell's header, the notification
 * stack) tells the page how much room to keep clear.
 */
export function useHeightProperty(
  ref: RefObject<HTMLElement>,
  property: string,
  { extraPx = 0 }: HeightPropertyOptions = {},
) {
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    const root = document.documentElement;
    const set = (px: number) => {
      if (px > 0) root.style.setProperty(property, `${px}px`);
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
  }, [ref, property, extraPx]);
}
