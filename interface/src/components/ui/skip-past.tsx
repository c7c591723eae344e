import { useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { focusElement } from '@/lib/focus-return';

const FOCUSABLE =
  'a[href], button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea, [tabindex="0"]';

/** The first control after `element` in the page's order, outside it. */
function nextControlAfter(element: Element): Element | undefined {
  return [...document.querySelectorAll(FOCUSABLE)].find(
    (candidate) =>
      !element.contains(candidate) && element.compareDocumentPosition(candidate) & Node.DOCUMENT_POSITION_FOLLOWING,
  );
}

/**
 * A first stop before a long list that, pressed, takes the focus past the list to what follows it
 * (the pager, the next section), so one Tab and Enter pass the list's rows. Seen only when focused.
 */
export function SkipPast({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const anchor = useRef<HTMLDivElement>(null);
  return (
    <div ref={anchor} className="contents">
      <button
        type="button"
        className="sr-only rounded-md bg-background px-3 py-1 text-sm focus:not-sr-only"
        onClick={() => {
          const list = anchor.current?.lastElementChild;
          if (list) focusElement(nextControlAfter(list));
        }}
      >
        {t('shell.skipList')}
      </button>
      {children}
    </div>
  );
}
