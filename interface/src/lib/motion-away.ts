// The window paints without compositing, so every frame of an endless animation (a status pill's
// pulsing dot, a spinner, a loading placeholder) is painted and handed to the window again, even in
// a window that nobody looks at. While the page is hidden (the window minimized or covered) or the
// window does not hold the focus, the root carries MOTION_AWAY and the stylesheet holds every
// animation still; it goes on where it stood once the window is back.

export const MOTION_AWAY = 'data-motion-away';

/** Marks the root while the window is away, from now on; returns the undoing of it. */
export function holdMotionWhileAway(target: Window = window): () => void {
  const { document } = target;
  const mark = (away: boolean) => document.documentElement.toggleAttribute(MOTION_AWAY, away);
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
    document.documentElement.removeAttribute(MOTION_AWAY);
  };
}
