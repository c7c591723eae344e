import { focusInView, shellRoom } from './focus-in-view';

/**
 * The attribute that names a row or view by what it shows ("user:alice@example.org"), so that the
 * focus can find its way back to a control in it after the control's element was replaced: a list
 * that left the page for a detail draws its rows afresh on return.
 */
export const FOCUS_KEY = 'data-focus-key';

export function focusKeyOf(kind: string, id: string | number): { [FOCUS_KEY]: string } {
  return { [FOCUS_KEY]: `${kind}:${id}` };
}

/** Where the focus stood when a view or panel opened, to go back to when it closes. */
export interface FocusMark {
  element: HTMLElement | null;
  /** The key of the row or view the control stood in, if any. */
  key: string | null;
  /** The control's accessible name, to find its new element by. */
  name: string;
  /** The control's place among the controls of its row or view, for one whose name changed (Deactivate, Activate). */
  index?: number;
}

const CONTROLS = 'button, a[href], input, select, textarea, [tabindex]';

const nameOf = (element: Element) => (element.getAttribute('aria-label') ?? element.textContent ?? '').trim();

export function markFocus(): FocusMark {
  const active = document.activeElement;
  if (!(active instanceof HTMLElement) || active === document.body) return { element: null, key: null, name: '' };
  const scope = active.closest(`[${FOCUS_KEY}]`);
  return {
    element: active,
    key: scope?.getAttribute(FOCUS_KEY) ?? null,
    name: nameOf(active),
    index: scope ? [...scope.querySelectorAll(CONTROLS)].indexOf(active) : undefined,
  };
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

/** The mark's control, or the one of the same name in the same row or view, or the only one of that name. */
function markedElement(mark: FocusMark): Element | null {
  if (mark.element?.isConnected) return mark.element;
  if (mark.name === '') return null;
  const scope = mark.key === null ? document : document.querySelector(`[${FOCUS_KEY}="${CSS.escape(mark.key)}"]`);
  if (scope === null) return null;
  const controls = [...scope.querySelectorAll(CONTROLS)];
  const named = controls.filter((element) => nameOf(element) === mark.name);
  if (mark.key === null) return named.length === 1 ? (named[0] ?? null) : null;
  return named[0] ?? (mark.index === undefined ? null : controls[mark.index]) ?? null;
}

/** Focuses the mark's control, or its like in the same row or view, at once; false when there is none. */
export function focusMarked(mark: FocusMark): boolean {
  return focusElement(markedElement(mark));
}

/** The heading of the page in view: the first level-one heading of the main area. */
export function pageHeading(): Element | null {
  return document.querySelector('main h1');
}

const lastResort = () => pageHeading() ?? document.querySelector('h1') ?? document.querySelector('main');

// A view drawn afresh may place its rows, or load its page, a little after it mounts: the way back
// looks again every frame for this long, taking the fallback once a few frames have passed.
const WAIT_MS = 1000;
const FRAME_MS = 16;
const FRAMES_BEFORE_FALLBACK = 5;

// The watches still looking, so that a page torn down can stop them all.
const watches = new Set<ReturnType<typeof setTimeout>>();

function lookAgain(attempt: () => void): ReturnType<typeof setTimeout> {
  const timer = setTimeout(() => {
    watches.delete(timer);
    attempt();
  }, FRAME_MS);
  watches.add(timer);
  return timer;
}

/** Stops every watch still looking for its control. */
export function stopFocusWatches(): void {
  for (const timer of watches) clearTimeout(timer);
  watches.clear();
}

/** Moves the focus to what `find` gives, as soon as it is drawn (within a short while). */
export function focusWhenShown(find: () => Element | null | undefined): void {
  const started = Date.now();
  const attempt = () => {
    if (focusElement(find()) || Date.now() - started >= WAIT_MS) return;
    lookAgain(attempt);
  };
  attempt();
}

/** Whether the focus is lost: on the page's body, or on an element no longer in the page. */
export function focusLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body || !active.isConnected;
}

/**
 * Returns the focus to where the mark stood once it is lost (its control closed, replaced or
 * disabled), or, while that control stays gone, to the fallback (the row's list, the page's
 * heading). It watches for a short while only; nothing moves while something holds the focus.
 */
// Only the latest way back is followed: an older one still watching would take the focus from it.
let latestReturn: ReturnType<typeof setTimeout> | undefined;

export function returnFocus(mark: FocusMark, fallback: () => Element | null | undefined = pageHeading): void {
  if (latestReturn !== undefined) {
    clearTimeout(latestReturn);
    watches.delete(latestReturn);
    latestReturn = undefined;
  }
  const started = Date.now();
  let frames = 0;
  const attempt = () => {
    latestReturn = undefined;
    const timedOut = Date.now() - started >= WAIT_MS;
    if (focusLost()) {
      const marked = markedElement(mark);
      if (focusElement(marked)) return;
      // A control still there but not yet enabled again is waited for; only a gone one gives way.
      if (marked === null && frames >= FRAMES_BEFORE_FALLBACK && focusElement(fallback())) return;
      if (timedOut) {
        if (marked === null) focusElement(lastResort());
        return;
      }
    } else if (timedOut) return;
    frames += 1;
    latestReturn = lookAgain(attempt);
  };
  attempt();
}
