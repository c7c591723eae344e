import { useLayoutEffect, type RefObject } from 'react';

/**
 * Keeps an element's height, and `extraPx` more, in a custom property of the document root for as
 * long as the element is mounted: what stands over the page (the shell's header, the notification
 * stack) tells the page how much room to keep clear.
 */
export function useHeightProperty(ref: RefObject<HTMLElement>, property: string, extraPx = 0) {
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    const root = document.documentElement;
    const publish = () => root.style.setProperty(property, `${element.offsetHeight + extraPx}px`);
    publish();
    const observer = new ResizeObserver(publish);
    observer.observe(element);
    return () => {
      observer.disconnect();
      root.style.removeProperty(property);
    };
  }, [ref, property, extraPx]);
}
