import { useEffect, useRef } from 'react';
import { focusElement } from '@/lib/focus-return';

// A press on one of these inside the element picks something (an account in a picker's list).
const PICK = '[aria-pressed]';

/**
 * Escape pressed inside the element closes what it holds, as its Cancel does, unless `enabled` is
 * false (while its command runs). The key goes no further, so a panel inside a form closes alone.
 * A native listener, so that an inner panel stops the key before an outer one sees it.
 *
 * Once something was typed or picked in it, a first Escape throws nothing away: it takes the focus
 * to `cancel`, where a second Escape (or Enter) closes it, and Tab leads back to the fields.
 */
export function useEscapeCloses(
  scope: () => HTMLElement | null | undefined,
  onClose: () => void,
  enabled: boolean,
  cancel?: () => HTMLElement | null | undefined,
) {
  const latest = useRef({ onClose, enabled, cancel });
  latest.current = { onClose, enabled, cancel };
  useEffect(() => {
    // The element is found once, when the part mounts.
    const element = scope();
    if (!element) return;
    let holdsWork = false;
    const onInput = () => {
      holdsWork = true;
    };
    const onClick = (event: MouseEvent) => {
      if (event.target instanceof Element && event.target.closest(PICK) !== null) holdsWork = true;
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      const { onClose, enabled, cancel } = latest.current;
      if (!enabled) return;
      const button = cancel?.();
      if (holdsWork && button && document.activeElement !== button && focusElement(button)) return;
      // What was typed goes with the close; a form that stays (reset rather than closed) starts anew.
      holdsWork = false;
      onClose();
    };
    element.addEventListener('input', onInput);
    element.addEventListener('click', onClick);
    element.addEventListener('keydown', onKey);
    return () => {
      element.removeEventListener('input', onInput);
      element.removeEventListener('click', onClick);
      element.removeEventListener('keydown', onKey);
    };
  }, []);
}
