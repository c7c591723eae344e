// WebKit restyles and lays out the whole document each time a wheel listener is added or removed,
// anywhere in it: tens of milliseconds once a few hundred cells are shown. The virtualizer adds one to
// its scroll box as the box mounts and removes it as the box goes, so a switch between two long views
// paid for several. An element routed here keeps its wheel listeners off the document: one listener
// on the window, added once, hands each wheel event to the listeners of the elements it happened in.
// Only passive listeners are routed (the window's is passive); they see the event once it has reached
// the window, as a bubbling listener on the element would have seen it.

type WheelListener = EventListenerOrEventListenerObject;

const passive = (options: AddEventListenerOptions | boolean | undefined) =>
  typeof options === 'object' && options.passive === true;

const listenersByElement = new Map<HTMLElement, Set<WheelListener>>();
const routed = new WeakSet<HTMLElement>();

function handOn(event: Event) {
  if (!(event.target instanceof Node)) return;
  for (const [element, listeners] of listenersByElement) {
    if (!element.contains(event.target)) continue;
    for (const listener of [...listeners]) {
      if (typeof listener === 'function') listener.call(element, event);
      else listener.handleEvent(event);
    }
  }
}

// Added as the page starts, while the document is small.
window.addEventListener('wheel', handOn, { passive: true });

/** Makes `element`'s own wheel listeners go through the window's one; its other listeners are its own. */
export function routeWheelThroughWindow(element: HTMLElement): HTMLElement {
  if (routed.has(element)) return element;
  routed.add(element);
  const add: EventTarget['addEventListener'] = element.addEventListener.bind(element);
  const remove: EventTarget['removeEventListener'] = element.removeEventListener.bind(element);
  element.addEventListener = (
    type: string,
    listener: WheelListener | null,
    options?: AddEventListenerOptions | boolean,
  ) => {
    if (type !== 'wheel' || listener === null || !passive(options)) return add(type, listener, options);
    const listeners = listenersByElement.get(element) ?? new Set<WheelListener>();
    listeners.add(listener);
    listenersByElement.set(element, listeners);
  };
  element.removeEventListener = (
    type: string,
    listener: WheelListener | null,
    options?: EventListenerOptions | boolean,
  ) => {
    const listeners = type === 'wheel' ? listenersByElement.get(element) : undefined;
    if (listener === null || !listeners?.delete(listener)) return remove(type, listener, options);
    if (listeners.size === 0) listenersByElement.delete(element);
  };
  return element;
}
