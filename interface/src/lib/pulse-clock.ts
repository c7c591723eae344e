import { useCallback, useRef } from 'react';
import { motionAway, onMotionAway } from './motion-away';

// The pulse of a status pill's dot ("Connected" in the shell's header, the NAS's "online"): down to
// half strength at the middle of a 2 s cycle and back, on an easing curve. A pill stays on screen all
// day, in a window that paints without compositing, where a CSS animation has the page drawn at the
// screen's rate (sixty times a second, even while nothing it draws changes) and each drawing handed to
// the window and the display: a tenth of a core for one dot. So the dots are not animated: one clock
// for all of them steps each dot through a few strengths (PULSE_STEPS), marking it with PULSE_DIM and
// the strength, and the stylesheet dims a marked dot to it. A few drawings a cycle, of the dots
// alone, so the dot fades and comes back calmly rather than blinking; none while the window is away
// or no pill pulses, and none at all for whoever asks the system for less motion, from the moment
// they ask.

export const PULSE_DIM = 'data-pulse-dim';
/**
 * The dot's strength in percent at each step of a cycle, sampled from the easing curve (slow at both ends) that
 * takes it to half and back; whole at the cycle's start, where a dot held still stands too.
 */
export const PULSE_STEPS = [100, 75, 50, 75] as const;
export const PULSE_CYCLE_MS = 2000;
export const PULSE_STEP_MS = PULSE_CYCLE_MS / PULSE_STEPS.length;

const dots = new Set<Element>();
let step = 0;
let timer: ReturnType<typeof setInterval> | null = null;

const REDUCED_MOTION = '(prefers-reduced-motion: reduce)';
const reducedMotion = () => window.matchMedia?.(REDUCED_MOTION).matches ?? false;

function mark(dot: Element) {
  const strength = PULSE_STEPS[step] ?? 100;
  if (strength === 100) dot.removeAttribute(PULSE_DIM);
  else dot.setAttribute(PULSE_DIM, String(strength));
}

function show(at: number) {
  step = at;
  for (const dot of dots) mark(dot);
}

function run() {
  const wanted = dots.size > 0 && !motionAway() && !reducedMotion();
  if (wanted && timer === null) {
    timer = setInterval(() => show((step + 1) % PULSE_STEPS.length), PULSE_STEP_MS);
  } else if (!wanted && timer !== null) {
    clearInterval(timer);
    timer = null;
    // A dot held still stands at its full strength.
    show(0);
  }
}

onMotionAway(run);
// A change of the system's motion setting takes effect at once, not at the window's next loss of focus.
window.matchMedia?.(REDUCED_MOTION).addEventListener?.('change', run);

/** The ref for a pulsing dot: the clock runs while one is in the document. */
export function usePulseClock(): (dot: Element | null) => void {
  const held = useRef<Element | null>(null);
  return useCallback((dot: Element | null) => {
    if (held.current !== null) dots.delete(held.current);
    held.current = dot;
    if (dot !== null) {
      mark(dot);
      dots.add(dot);
    }
    run();
  }, []);
}
