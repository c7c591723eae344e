import { useEffect, useRef } from 'react';
import { i18n } from '@/i18n';
import { useFeedbackStore } from './store';

// A screen reader speaks a change inside a live region that was already in the document; a region
// drawn together with its text, as a new toast or error line is, is passed over. These two regions
// stay in the document from the start, empty: each toast's message is said in the polite one, and
// the text of each error line (role="alert") as it appears or changes in the assertive one.

const ALERT = '[role="alert"]';
// The toasts are said from their store: their box holds buttons whose names are not the news.
const OWN = '[data-toast], [data-live-region]';

const squeeze = (text: string | null) => (text ?? '').replace(/\s+/g, ' ').trim();

function say(region: HTMLElement | null, text: string) {
  if (region === null || text === '') return;
  // A new line in place of the last, so the same words said again are still a change.
  const line = document.createElement('p');
  line.textContent = text;
  region.replaceChildren(line);
}

/** The error lines a batch of changes drew or changed. */
function alertsTouched(records: MutationRecord[]): Set<Element> {
  const touched = new Set<Element>();
  const add = (element: Element | null | undefined) => {
    if (element && !element.closest(OWN)) touched.add(element);
  };
  for (const record of records) {
    const target = record.target instanceof Element ? record.target : record.target.parentElement;
    add(target?.closest(ALERT));
    for (const node of record.addedNodes) {
      if (!(node instanceof Element)) continue;
      if (node.matches(ALERT)) add(node);
      node.querySelectorAll(ALERT).forEach(add);
    }
  }
  return touched;
}

export function LiveRegions() {
  const polite = useRef<HTMLDivElement>(null);
  const assertive = useRef<HTMLDivElement>(null);

  useEffect(() => {
    // What each shown toast last said, so a redraw says nothing again and an undo's outcome is news.
    const said = new Map<number, string>();
    return useFeedbackStore.subscribe(({ toasts }) => {
      for (const toast of toasts) {
        const failed = toast.tone === 'undoError';
        const text = failed ? `${i18n.t('feedback.undoFailedTitle')} ${toast.message}` : toast.message;
        if (said.get(toast.id) === text) continue;
        said.set(toast.id, text);
        say(failed ? assertive.current : polite.current, text);
      }
      for (const id of said.keys()) if (!toasts.some((toast) => toast.id === id)) said.delete(id);
    });
  }, []);

  useEffect(() => {
    const said = new WeakMap<Element, string>();
    const observer = new MutationObserver((records) => {
      for (const alert of alertsTouched(records)) {
        const text = squeeze(alert.textContent);
        if (text === '' || said.get(alert) === text) continue;
        said.set(alert, text);
        say(assertive.current, text);
      }
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    return () => observer.disconnect();
  }, []);

  return (
    <div data-live-region="" className="sr-only">
      <div ref={polite} aria-live="polite" aria-atomic="true" />
      <div ref={assertive} aria-live="assertive" aria-atomic="true" />
    </div>
  );
}
