import { fireEvent } from '@testing-library/react';

// jsdom lays nothing out, so a virtual list would see a box of no size and show no row. Scroll boxes
// marked `data-virtual-scroll` get the size below, and every item a virtual list measures (marked
// `data-index`) the item size, so a view's test sees its first rows as a window would.
export const VIRTUAL_BOX = { width: 1000, height: 480 } as const;
export const VIRTUAL_ITEM_SIZE = 40;

// The box's size is read from its client size, an item's from its offset size.
function sized(property: 'clientWidth' | 'clientHeight' | 'offsetWidth' | 'offsetHeight') {
  const native =
    Object.getOwnPropertyDescriptor(Element.prototype, property) ??
    Object.getOwnPropertyDescriptor(HTMLElement.prototype, property);
  const axis = property.endsWith('Width') ? 'width' : 'height';
  const box = property.startsWith('client');
  Object.defineProperty(HTMLElement.prototype, property, {
    configurable: true,
    get(this: HTMLElement) {
      if (box && this.hasAttribute('data-virtual-scroll')) return VIRTUAL_BOX[axis];
      if (!box && this.hasAttribute('data-index')) return VIRTUAL_ITEM_SIZE;
      return (native?.get?.call(this) as number | undefined) ?? 0;
    },
  });
}

// The page's scroll, which the test window does not keep.
function setPageScroll(top: number) {
  Object.defineProperty(window, 'scrollY', { configurable: true, writable: true, value: top });
  Object.defineProperty(window, 'pageYOffset', { configurable: true, writable: true, value: top });
}

export function installVirtualLayout() {
  for (const property of ['clientWidth', 'clientHeight', 'offsetWidth', 'offsetHeight'] as const) sized(property);
  // Every element stands at the page's top, so the page's scroll moves it up out of the window.
  const rect = Element.prototype.getBoundingClientRect;
  Element.prototype.getBoundingClientRect = function (this: Element) {
    const { x, width, height } = rect.call(this);
    return new DOMRect(x, -window.scrollY, width, height);
  };
  // A script's scroll moves the page at once and tells it later, as a browser does.
  window.scrollTo = ((first: ScrollToOptions | number, y?: number) => {
    setPageScroll(typeof first === 'number' ? (y ?? 0) : (first.top ?? window.scrollY));
    queueMicrotask(() => fireEvent.scroll(window));
  }) as typeof window.scrollTo;
}

/** Scrolls the page as the user would, to a place in pixels; its lists follow it. */
export function scrollPage(top: number) {
  setPageScroll(top);
  fireEvent.scroll(window);
}

/** Scrolls a virtual box as the user would, to a place in pixels. */
export function scrollVirtualBox(box: HTMLElement, place: { top?: number; left?: number }) {
  if (place.top !== undefined) box.scrollTop = place.top;
  if (place.left !== undefined) box.scrollLeft = place.left;
  fireEvent.scroll(box);
}
