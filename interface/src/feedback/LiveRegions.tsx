import { useEffect, useRef } from 'react';
import { i18n } from '@/i18n';
import { useFeedbackStore } from './store';

// A screen reader speaks a change inside a live region that was already in the document; a region
// drawn together with its text, as a new toast or error line is, is passed over. These two regions
// stay in the document from the start, empty: each toast's message is said in the polite one, and
// the text of each error line (role="alert") as it appears or changes in the assertive one. What a
// region says stands there while what it came from is shown and goes with it, so a reader walking
// the page later does not come on old news.

const ALERT = '[role="alert"]';
// The toasts are said from their store: their box holds buttons whose names are not the news.
const OWN = '[data-toast], [data-live-region]';

/** What a line was said for: a toast, by its id, or an error line's element. */
type Source = number | Element;

const squeeze = (text: string | null) => (text ?? '').replace(/\s+/g, ' ').trim();

/** Says the news in the region, and takes it away once `shown` no longer holds its source. */
class Region {
  private source: Source | null = null;

  constructor(private readonly element: () => HTMLElement | null) {}

  say(text: string, source: Source) {
    const region = this.element();
    if (region === null || text === '') return;
    // A new line in place of the last, so the same words said again are still a change.
    const line = document.createElement('p');
    line.textContent = text;
    region.replaceChildren(line);
    this.source = source;
  }

  clearUnless(shown: (source: Source) => boolean) {
    if (this.source === null || shown(this.source)) return;
    this.source = null;
    this.element()?.replaceChildren();
  }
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
    const regions = { polite: new Region(() => polite.current), assertive: new Region(() => assertive.current) };

    // What each shown toast last said, so a redraw says nothing again and an undo's outcome is news.
    const toastSaid = new Map<number, string>();
    const stopToasts = useFeedbackStore.subscribe(({ toasts }) => {
      const ids = new Set(toasts.map((toast) => toast.id));
      for (const id of toastSaid.keys()) if (!ids.has(id)) toastSaid.delete(id);
      const toastShown = (source: Source) => typeof source !== 'number' || ids.has(source);
      regions.polite.clearUnless(toastShown);
      regions.assertive.clearUnless(toastShown);
      for (const toast of toasts) {
        const failed = toast.tone === 'undoError';
        const text = failed ? `${i18n.t('feedback.undoFailedTitle')} ${toast.message}` : toast.message;
        if (toastSaid.get(toast.id) === text) continue;
        toastSaid.set(toast.id, text);
        regions[failed ? 'assertive' : 'polite'].say(text, toast.id);
      }
    });

    const alertSaid = new WeakMap<Element, string>();
    const observer = new MutationObserver((records) => {
      regions.assertive.clearUnless((source) => typeof source === 'number' || source.isConnected);
      for (const alert of alertsTouched(records)) {
        const text = squeeze(alert.textContent);
        if (text === '' || alertSaid.get(alert) === text) continue;
        alertSaid.set(alert, text);
        regions.assertive.say(text, alert);
      }
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });

    return () => {
      stopToasts();
      observer.disconnect();
    };
  }, []);

  return (
    <div data-live-region="" className="sr-only">
      <div ref={polite} aria-live="polite" aria-atomic="true" />
      <div ref={assertive} aria-live="assertive" aria-atomic="true" />
    </div>
  );
}
