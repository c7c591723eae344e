import { useEffect, useRef, useState } from 'react';
import { focusElement, focusLost, markFocus, returnFocus, viewOpened } from './focus-return';

/**
 * The focus goes where the work is: into a view or panel when it opens (to `target`, its heading,
 * unless a field of its own took the focus first), and back to the control that opened it when it
 * closes, or to that control's row's place once the row is gone, or else to `fallback`.
 */
export function useViewFocus(target: () => Element | null | undefined, fallback?: () => Element | null | undefined) {
  // Read while the view is first drawn, before the opener's element can go.
  const [opener] = useState(markFocus);
  useEffect(() => {
    if (focusLost() || document.activeElement === opener.element) focusElement(target());
    const closed = viewOpened(opener);
    return () => {
      closed();
      returnFocus(opener, fallback);
    };
    // Once per view: the opener and the target stay those of its first drawing.
  }, []);
}

/**
 * `useViewFocus` for a view or panel whose heading takes the focus as it opens: the reference to
 * give that heading.
 */
export function useViewHeading(fallback?: () => Element | null | undefined) {
  const heading = useRef<HTMLHeadingElement>(null);
  useViewFocus(() => heading.current, fallback);
  return heading;
}
