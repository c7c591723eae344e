import { useCallback, useRef } from 'react';
import { motionAway, onMotionAway } from './motion-away';

// The pulse of a status pill's dot ("Connected" in the shell's header, the NAS's "online"): down to
// half strength at the middle of a 2 s cycle and back. A pill stays on screen all day, in a window
// that paints without compositing, where a CSS animation has the page drawn at the screen's rate
// (sixty times a second, even while nothing it draws changes) and each drawing handed to the window
// and the display: a tenth of a core for one dot. So the dots are not animated: one clock for all of
// them marks each dot with PULSE_DIM every other half cycle, and the stylesheet dims a marked dot.
// Two drawings a cycle, of the dots alone; none while the window is away or no pill pulses, and none
// at all for whoever asks the system for less motion.

export const PULSE_DIM = 'data-pulse-dim';
export const PULSE_HALF_CYCLE_MS = 1000;

const dots = new Set<Element>();
let dim = false;
let timer: ReturnType<typeof setInterval> | null = null;

const reducedMotion = () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;

function show(dimmed: boolean) {
  dim = dimmed;
  for (const dot of dots) dot.toggleAttribute(PULSE_DIM, dim);
}

function run() {
  const wanted = dots.size > 0 && !motionAway() && !reducedMotion();
  if (wanted && timer === null) {
    timer = setInterval(() => show(!dim), PULSE_HALF_CYCLE_MS);
  } else if (!wanted && timer !== null) {
    clearInterval(timer);
    timer = null;
    // A dot held still stands at its full strength.
    show(false);
  }
}

onMotionAway(run);

/** The ref for a pulsing dot: the clock runs while one is in the document. */
export function usePulseClock(): (dot: Element | null) => void {
  const held = useRef<Element | null>(null);
  return useCallback((dot: Element | null) => {
    if (held.current !== null) dots.delete(held.current);
    held.current = dot;
    if (dot !== null) {
      dot.toggleAttribute(PULSE_DIM, dim);
      dots.add(dot);
    }
    run();
  }, []);
}
