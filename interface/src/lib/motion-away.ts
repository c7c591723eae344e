// The window paints without compositing, so every frame of an endless animation (a spinner, a loading
// placeholder) is painted and handed to the window again, even in a window that nobody looks at.
// While the page is hidden (the window minimized or covered) or the window does not hold the focus,
// the root carries MOTION_AWAY and the stylesheet holds every animation still; it goes on where it
// stood once the window is back. The status pills' pulse (lib/pulse-clock.ts) stops with it.

export const MOTION_AWAY = 'data-motion-away';

type Listener = (away: boolean) => void;
const listeners = new Set<Listener>();

export const motionAway = () => document.documentElement.hasAttribute(MOTION_AWAY);

/** Calls the listener on each change of whether the window is away; returns the unsubscribing. */
export function onMotionAway(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Marks the root while the window is away, from now on; returns the undoing of it. */
export function holdMotionWhileAway(target: Window = window): () => void {
  const { document } = target;
  const mark = (away: boolean) => {
    if (away === motionAway()) return;
    document.documentElement.toggleAttribute(MOTION_AWAY, away);
    for (const listener of listeners) listener(away);
  };
  const hidden = () => document.visibilityState === 'hidden';
  const onVisibility = () => mark(hidden() || !document.hasFocus());
  // At a blur the document may still report the focus it is losing.
  const onBlur = () => mark(true);
  const onFocus = () => mark(hidden());
  document.addEventListener('visibilitychange', onVisibility);
  target.addEventListener('blur', onBlur);
  target.addEventListener('focus', onFocus);
  onVisibility();
  return () => {
    document.removeEventListener('visibilitychange', onVisibility);
    target.removeEventListener('blur', onBlur);
    target.removeEventListener('focus', onFocus);
    mark(false);
  };
}
