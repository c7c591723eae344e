import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { focusElement } from '@/lib/focus-return';

const FOCUSABLE =
  'a[href], button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea, [tabindex="0"]';

// What the keyboard cannot reach: hidden, or drawn out of sight.
const OUT_OF_REACH = '[hidden], [inert], [aria-hidden="true"]';

/**
 * Focuses the first control outside `element` on the given side of it, going on past those that
 * cannot take the focus (hidden, or in a part drawn out of sight); false when there is none.
 */
function focusBeside(element: Element, side: 'after' | 'before'): boolean {
  const following = side === 'after';
  const controls = [...document.querySelectorAll(FOCUSABLE)].filter(
    (candidate) =>
      !element.contains(candidate) &&
      candidate.closest(OUT_OF_REACH) === null &&
      element.compareDocumentPosition(candidate) &
        (following ? Node.DOCUMENT_POSITION_FOLLOWING : Node.DOCUMENT_POSITION_PRECEDING),
  );
  if (!following) controls.reverse();
  return controls.some((candidate) => focusElement(candidate));
}

// Seen only when focused.
const SKIP_CLASSES = 'sr-only rounded-md bg-background px-3 py-1 text-sm focus:not-sr-only';

/**
 * A stop before a long list that, pressed, takes the focus past the list to what follows it (the
 * pager, the next section), and one after it that takes the focus back before it (the search), so
 * one Tab and Enter pass the list's rows either way. Both stand only while the list holds more than
 * one row (`rows`) and its rows hold controls: there is nothing to pass otherwise.
 */
export function SkipPast({ rows, children }: { rows: number; children: ReactNode }) {
  const { t } = useTranslation();
  const anchor = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const skips = useRef<HTMLButtonElement[]>([]);
  // Whether the rows drawn now hold a control is read from the page; the buttons are shown or hidden
  // without drawing them again.
  useLayoutEffect(() => {
    const needed = rows > 1 && list.current?.querySelector(FOCUSABLE) != null;
    for (const skip of skips.current) skip.hidden = !needed;
  });
  const skip = (index: number, label: string, side: 'after' | 'before') => (
    <button
      ref={(element) => {
        if (element) skips.current[index] = element;
      }}
      type="button"
      className={SKIP_CLASSES}
      onClick={() => {
        if (anchor.current) focusBeside(anchor.current, side);
      }}
    >
      {label}
    </button>
  );
  return (
    <div ref={anchor} className="contents">
      {skip(0, t('shell.skipList'), 'after')}
      <div ref={list} className="contents">
        {children}
      </div>
      {skip(1, t('shell.skipBack'), 'before')}
    </div>
  );
}
