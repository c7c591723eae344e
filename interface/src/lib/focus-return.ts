import { bringIntoView } from './focus-in-view';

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
  /** The control's accessible name (with its description), to find its new element by. */
  name: string;
  /** The control's place among the controls of its row or view, for one whose name changed (Deactivate, Activate). */
  index?: number;
  /** Whether the control removes or revokes what its row shows (it carries `DESTRUCTIVE`). */
  destructive?: boolean;
  /** Where the row stood, for the way back once the row is gone (deleted). */
  place?: RowPlace;
  /** For a control outside any row: the opener of the view it stood in, the way back once both are gone. */
  outer?: FocusMark;
}

/** A row's place in its list, read while the row is still drawn. */
export interface RowPlace {
  /** The keys of the rows beside it, the next one first: the row that stands in its place once it is gone. */
  beside: string[];
  /** Its ancestors from its list up, each with the element before the branch of it that held the row. */
  levels: { holder: Element; previous: Element | null }[];
}

const CONTROLS = 'button, a[href], input, select, textarea, [tabindex]';

/**
 * The attribute of a control that removes or revokes what its row shows. Once its row is gone, the
 * way back goes to the first other control of the row in its place, never to the same one: a second
 * Enter would take that row too.
 */
export const DESTRUCTIVE = 'data-destructive';

const descriptionOf = (element: Element) =>
  (element.getAttribute('aria-describedby') ?? '')
    .split(/\s+/)
    .map((id) => (id === '' ? '' : (document.getElementById(id)?.textContent ?? '').trim()))
    .filter((text) => text !== '')
    .join(' ');

// A control's name, with its description where it has one: the buttons of a list's rows share their
// names ("Delete"), and their descriptions (the row's name) tell one row's from another's.
const nameOf = (element: Element) => {
  const name = (element.getAttribute('aria-label') ?? element.textContent ?? '').trim();
  const description = name === '' ? '' : descriptionOf(element);
  return description === '' ? name : `${name} ${description}`;
};

// A list that draws each row inside an item of its own (a virtual list's <li>): the row's neighbours
// are then the items beside that item, each known by the row it holds.
const itemOf = (row: Element) => {
  const item = row.parentElement;
  return item !== null && item.matches('li') && item.childElementCount === 1 ? item : row;
};

const keyedSibling = (row: Element, step: 'nextElementSibling' | 'previousElementSibling') => {
  const item = itemOf(row);
  const keyOf = (sibling: Element) => (item === row ? sibling : sibling.firstElementChild)?.getAttribute(FOCUS_KEY);
  let sibling = item[step];
  while (sibling !== null && !keyOf(sibling)) sibling = sibling[step];
  return sibling === null ? null : (keyOf(sibling) ?? null);
};

function placeOf(row: Element): RowPlace {
  const beside = [keyedSibling(row, 'nextElementSibling'), keyedSibling(row, 'previousElementSibling')];
  const levels: RowPlace['levels'] = [];
  let branch = row;
  for (let holder = row.parentElement; holder !== null && holder !== document.body; holder = holder.parentElement) {
    levels.push({ holder, previous: branch.previousElementSibling });
    branch = holder;
  }
  return { beside: beside.filter((key) => key !== null), levels };
}

// The openers of the views open now, the latest last.
const openViews: FocusMark[] = [];

/** Counts a view as open, under the mark of its opener, until the function it returns is called. */
export function viewOpened(opener: FocusMark): () => void {
  openViews.push(opener);
  return () => {
    const at = openViews.lastIndexOf(opener);
    if (at >= 0) openViews.splice(at, 1);
  };
}

export function markFocus(): FocusMark {
  const active = document.activeElement;
  if (!(active instanceof HTMLElement) || active === document.body) return { element: null, key: null, name: '' };
  const scope = active.closest(`[${FOCUS_KEY}]`);
  if (scope === null) return { element: active, key: null, name: nameOf(active), outer: openViews.at(-1) };
  return {
    element: active,
    key: scope.getAttribute(FOCUS_KEY),
    name: nameOf(active),
    index: [...scope.querySelectorAll(CONTROLS)].indexOf(active),
    destructive: active.hasAttribute(DESTRUCTIVE),
    place: placeOf(scope),
  };
}

/** Focuses an element, letting a heading or a row take the focus from a script (not from Tab). */
export function focusElement(element: Element | null | undefined): boolean {
  if (!(element instanceof HTMLElement) || !element.isConnected) return false;
  if (element.tabIndex < 0 && !element.hasAttribute('tabindex')) element.tabIndex = -1;
  // What already stands whole in the free part of the window, with its block, is not scrolled to,
  // so the page keeps still.
  element.focus({ preventScroll: true });
  if (document.activeElement === element) bringIntoView(element);
  return document.activeElement === element;
}

const rowWithKey = (key: string) => document.querySelector(`[${FOCUS_KEY}="${CSS.escape(key)}"]`);

/** The control of this name in the row or view that `focusKeyOf(kind, id)` marks, once it is drawn. */
export function controlNamedIn(kind: string, id: string | number, name: string): Element | null {
  const scope = rowWithKey(`${kind}:${id}`);
  if (scope === null) return null;
  return [...scope.querySelectorAll(CONTROLS)].find((element) => nameOf(element) === name) ?? null;
}

/** The mark's control, or the one of the same name in the same row or view, or the only one of that name. */
function markedElement(mark: FocusMark): Element | null {
  if (mark.element?.isConnected) return mark.element;
  if (mark.name === '') return null;
  const scope = mark.key === null ? document : rowWithKey(mark.key);
  if (scope === null) return null;
  const controls = [...scope.querySelectorAll(CONTROLS)];
  const named = controls.filter((element) => nameOf(element) === mark.name);
  if (mark.key === null) return named.length === 1 ? (named[0] ?? null) : null;
  return named[0] ?? (mark.index === undefined ? null : controls[mark.index]) ?? null;
}

// What stands where a list stood is being read: the rows may yet come.
const LOADING = 'loading';

/**
 * What stands where the list stood once its row is gone: a notice (or a control) in its place, or
 * nothing to go to when the list's surroundings were drawn anew or hold other controls.
 */
function listPlace(levels: RowPlace['levels']): Element | typeof LOADING | null {
  const level = levels.find(({ holder }) => holder.isConnected);
  if (level === undefined) return null;
  const { holder, previous } = level;
  const place =
    previous === null
      ? holder.firstElementChild
      : previous.parentElement === holder
        ? previous.nextElementSibling
        : null;
  if (place === null || place.hasAttribute(FOCUS_KEY) || place.getAttribute('aria-hidden') === 'true') return null;
  if (place.closest('[aria-busy="true"]') !== null || place.querySelector('[aria-busy="true"]') !== null)
    return LOADING;
  if (place.matches(CONTROLS)) return place;
  return place.querySelector(CONTROLS) === null ? place : null;
}

/**
 * Once the mark's row is gone, or stands without the control (its action was the row's last): the
 * same control in the row beside, or, for a gone row, what stands where the list stood.
 */
function rowPlace(mark: FocusMark): Element | typeof LOADING | null {
  const { key, place, index, destructive } = mark;
  if (key === null || place === undefined || index === undefined) return null;
  for (const beside of place.beside) {
    const controls = [...(rowWithKey(beside)?.querySelectorAll(CONTROLS) ?? [])];
    const control = destructive ? controls.find((each) => !each.hasAttribute(DESTRUCTIVE)) : controls[index];
    if (control !== undefined) return control;
  }
  return rowWithKey(key) === null ? listPlace(place.levels) : null;
}

/**
 * Where the way back goes once the mark's control is gone: its row's place, or, when the view it
 * stood in has closed too, the way back of that view's opener.
 */
function placeAfterGone(mark: FocusMark): Element | typeof LOADING | null {
  const place = rowPlace(mark);
  const outer = mark.outer;
  if (place !== null || outer === undefined || openViews.includes(outer)) return place;
  return markedElement(outer) ?? placeAfterGone(outer);
}

/** Focuses the mark's control, or its like in the same row or view, at once; false when there is none. */
export function focusMarked(mark: FocusMark): boolean {
  return focusElement(markedElement(mark));
}

/** The heading of the page in view: the first level-one heading of the main area. */
export function pageHeading(): Element | null {
  return document.querySelector('main h1');
}

// A part that takes the focus as a whole, by Tab, and acts on keys pressed anywhere inside it.
const KEYED_AREA = '[tabindex="0"]';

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

/**
 * Moves the focus to what `find` gives, as soon as it is drawn (within a short while), after a read
 * that `leftAt` (the element that held the focus as the read started) waited for: only while the
 * focus is still there or lost, never from a field or control the user has moved to meanwhile.
 */
export function focusWhenShown(find: () => Element | null | undefined, leftAt: Element | null): void {
  const started = Date.now();
  const attempt = () => {
    if (!focusLost() && document.activeElement !== leftAt) return;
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
 * disabled), or, while that control stays gone, to its row's place (the same control of the row now
 * standing there, or the notice that stands where the list was), or else to the fallback (the page's
 * heading). A control still disabled when the watch ends gives way to the area around it that takes
 * the keys, or else to the fallback. It watches for a short while only; nothing moves while something
 * holds the focus.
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
  // What the way back gave the focus to. It holds for the whole while: a control taken away again
  // with its row (a list drawn once more after a delete) is followed to the row's place.
  let placed: Element | null = null;
  const attempt = () => {
    latestReturn = undefined;
    const timedOut = Date.now() - started >= WAIT_MS;
    if (focusLost() && !placed?.isConnected) {
      const marked = markedElement(mark);
      placed = focusElement(marked) ? marked : null;
      // A control still there but not yet enabled again is waited for; only a gone one gives way, and
      // the row's place, once found, is waited for in the same way.
      if (placed === null && marked === null && (frames >= FRAMES_BEFORE_FALLBACK || timedOut)) {
        const place = placeAfterGone(mark);
        const target = place === null ? fallback() : place === LOADING ? null : place;
        placed = focusElement(target) ? (target ?? null) : null;
      }
      if (timedOut && placed === null) {
        // A control left disabled to the end (its action left it nothing to act on) gives way too: to
        // the area around it that takes the keys (a scroll box, a file browser), or else the fallback.
        const instead = marked === null ? null : (marked.parentElement?.closest(KEYED_AREA) ?? fallback());
        if (!focusElement(instead)) focusElement(lastResort());
      }
    }
    if (timedOut) return;
    frames += 1;
    latestReturn = lookAgain(attempt);
  };
  attempt();
}
