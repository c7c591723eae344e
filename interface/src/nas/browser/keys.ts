import type { KeyboardEvent } from 'react';
import { parentNasPath } from './breadcrumbs';
import { applyNasSelection, emptyNasSelection, selectAllNasEntries, stepNasFocus } from './selection';
import type { NasBrowserState } from './useNasBrowser';
import type { NasRowActions } from './useNasRowActions';

// Keys typed into a field belong to the field.
const TEXT_FIELD = 'input, textarea, select, [contenteditable]:not([contenteditable="false"])';
// Enter on a button or a link presses it.
const PRESSABLE = 'button, a[href]';

/** The browser's keys, for the element that holds it: they act wherever focus is inside it except in a text field. */
export function nasBrowserKeyHandler(view: NasBrowserState, actions: NasRowActions) {
  const { selection, setSelection } = view;
  const { paths } = actions;
  return (event: KeyboardEvent<HTMLDivElement>) => {
    const target = event.target as Element;
    if (target.closest(TEXT_FIELD) !== null || actions.editing) return;
    const anchored = view.entries.find((entry) => entry.path === selection.anchor) ?? null;
    const command = event.ctrlKey || event.metaKey;
    switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp': {
        event.preventDefault();
        const next = stepNasFocus(paths, selection.anchor, event.key === 'ArrowDown' ? 1 : -1);
        if (next !== null) {
          setSelection(applyNasSelection(selection, paths, next, { toggle: false, range: event.shiftKey }));
        }
        return;
      }
      case 'Enter':
        if (target.closest(PRESSABLE) === null) actions.open(anchored);
        return;
      case 'Backspace': {
        const parent = parentNasPath(view.currentFolder);
        if (parent === null) return;
        event.preventDefault();
        view.goTo(parent);
        return;
      }
      case 'Delete':
        actions.openDeleteConfirmation();
        return;
      case 'F2':
        actions.startRename(anchored);
        return;
      case 'Escape':
        setSelection(emptyNasSelection);
        actions.closeMenu();
        return;
      default:
        if (command && event.key.toLowerCase() === 'a') {
          event.preventDefault();
          setSelection(selectAllNasEntries(paths));
        }
    }
  };
}
