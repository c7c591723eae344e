import { focusInView, shellRoom } from './focus-in-view';

/**
 * The attribute that names a control by what it acts on ("details:alice@example.org"), so that the
 * focus can find its way back to it after the control's element was replaced: a list that left the
 * page for a detail renders its rows afresh on return.
 */
export const FOCUS_KEY = 'data-focus-key';

/** Where the focus stood when a view or panel opened, to go back to when it closes. */
export interface FocusMark {
  element: HTMLElement | null;
  key: string | null;
}

export function markFocus(): FocusMark {
  const active = document.activeElement;
  if (!(active instanceof HTMLElement) || active === document.body) return { element: null, key: null };
  return { element: active, key: active.closest(`[${FOCUS_KEY}]`)?.getAttribute(FOCUS_KEY) ?? null };
}

/** Focuses an element, letting a heading or a row take the focus from a script (not from Tab). */
export function focusElement(element: Element | null | undefined): boolean {
  if (!(element instanceof HTMLElement) || !element.isConnected) return false;
  if (element.tabIndex < 0 && !element.hasAttribute('tabindex')) element.tabIndex = -1;
  // What already stands whole in the free part of the window is not scrolled to, so the page keeps still.
  const { top, bottom } = shellRoom();
  const box = element.getBoundingClientRect();
  if (box.top >= top && box.bottom <= window.innerHeight - bottom) element.focus({ preventScroll: true });
  else focusInView(element);
  return document.activeElement === element;
}

function markedElement(mark: FocusMark): Element | null {
  if (mark.element?.isConnected) return mark.element;
  if (mark.key === null) return null;
  return document.querySelector(`[${FOCUS_KEY}="${CSS.escape(mark.key)}"]`);
}

// A list drawn afresh may place its rows a frame or two after it mounts; the way back waits that long.
const FRAMES_TO_WAIT = 5;

/**
 * Returns the focus to where the mark stood, or, once that control is gone for good, to the
 * fallback: the row's place, the list, the page's heading. Nothing moves when something else has
 * taken the focus meanwhile, and the focus is never left on the page's body.
 */
export function returnFocus(mark: FocusMark, fallback: () => Element | null | undefined = pageHeading): void {
  let frames = 0;
  const attempt = () => {
    const active = document.activeElement;
    if (active !== null && active !== document.body && active.isConnected) return;
    if (focusElement(markedElement(mark))) return;
    if (frames < FRAMES_TO_WAIT) {
      frames += 1;
      requestAnimationFrame(attempt);
      return;
    }
    if (!focusElement(fallback())) focusElement(pageHeading());
  };
  attempt();
}

/** The heading of the page in view: the first level-one heading of the main area, or of the window. */
export function pageHeading(): Element | null {
  return document.querySelector('main h1') ?? document.querySelector('h1');
}
