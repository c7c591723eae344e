import { useLayoutEffect, type RefObject } from 'react';

/** Sets a height in pixels in a custom property of the document root; none at 0. */
export function setHeightProperty(property: string, px: number) {
  if (px > 0) document.documentElement.style.setProperty(property, `${px}px`);
  else document.documentElement.style.removeProperty(property);
}

/**
 * Keeps an element's height in a custom property of the document root for as long as the element is
 * mounted: what stands over the page (the shell's header) tells the page how much room to keep clear.
 */
export function useHeightProperty(ref: RefObject<HTMLElement>, property: string) {
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    const publish = () => setHeightProperty(property, element.offsetHeight);
    publish();
    const observer = new ResizeObserver(publish);
    observer.observe(element);
    return () => {
      observer.disconnect();
      setHeightProperty(property, 0);
    };
  }, [ref, property]);
}
