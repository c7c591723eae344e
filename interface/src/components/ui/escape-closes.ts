import { useEffect, useRef } from 'react';

/**
 * Escape pressed inside the element closes what it holds, as its Cancel does, unless `enabled` is
 * false (while its command runs). The key goes no further, so a panel inside a form closes alone.
 * A native listener, so that an inner panel stops the key before an outer one sees it.
 */
export function useEscapeCloses(scope: () => HTMLElement | null | undefined, onClose: () => void, enabled: boolean) {
  const latest = useRef({ onClose, enabled });
  latest.current = { onClose, enabled };
  useEffect(() => {
    // The element is found once, when the part mounts.
    const element = scope();
    if (!element) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      if (latest.current.enabled) latest.current.onClose();
    };
    element.addEventListener('keydown', onKey);
    return () => element.removeEventListener('keydown', onKey);
  }, []);
}
