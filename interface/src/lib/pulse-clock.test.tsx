import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StatusPill } from '@/components/ui/status-pill';
import { holdMotionWhileAway } from './motion-away';
import { PULSE_DIM, PULSE_STEP_MS, PULSE_STEPS } from './pulse-clock';

// The system's motion setting, which the clock reads when it loads and follows as it changes.
const motionSetting = vi.hoisted(() => {
  const listeners = new Set<() => void>();
  const query = { matches: false, addEventListener: (_: string, listener: () => void) => listeners.add(listener) };
  window.matchMedia = (() => query) as unknown as typeof window.matchMedia;
  return {
    ask(reduced: boolean) {
      query.matches = reduced;
      for (const listener of listeners) listener();
    },
  };
});

// The dot's strength in percent, as the stylesheet reads its mark.
const strength = () => {
  const dot = document.querySelector('span[aria-hidden="true"]');
  return dot?.hasAttribute(PULSE_DIM) ? Number(dot.getAttribute(PULSE_DIM)) : 100;
};
const steps = (count: number) => act(() => vi.advanceTimersByTime(count * PULSE_STEP_MS));

describe('the pulse clock', () => {
  let undo: () => void = () => {};
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    undo = holdMotionWhileAway();
  });
  afterEach(() => {
    undo();
    motionSetting.ask(false);
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('fades the dot to half and back in steps through a cycle, and leaves it whole after', () => {
    const { unmount } = render(
      <StatusPill status="active" pulse>
        Connected
      </StatusPill>,
    );
    const seen = [strength()];
    for (let step = 1; step <= PULSE_STEPS.length; step += 1) {
      steps(1);
      seen.push(strength());
    }
    expect(seen).toEqual([100, 75, 50, 75, 100]);
    steps(2);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('holds the dot whole while the window is away and goes on once it is back', () => {
    render(
      <StatusPill status="online" pulse>
        online
      </StatusPill>,
    );
    steps(2);
    expect(strength()).toBe(50);
    act(() => window.dispatchEvent(new Event('blur')));
    expect(strength()).toBe(100);
    expect(vi.getTimerCount()).toBe(0);
    act(() => window.dispatchEvent(new Event('focus')));
    steps(1);
    expect(strength()).toBeLessThan(100);
  });

  it('stops at once when the system is asked for less motion while the window is open, and goes on when it is not', () => {
    render(
      <StatusPill status="active" pulse>
        Connected
      </StatusPill>,
    );
    steps(2);
    act(() => motionSetting.ask(true));
    expect(strength()).toBe(100);
    expect(vi.getTimerCount()).toBe(0);
    act(() => motionSetting.ask(false));
    steps(1);
    expect(strength()).toBeLessThan(100);
  });

  it('runs for no pill without a pulsing dot', () => {
    render(
      <>
        <StatusPill status="active">on</StatusPill>
        <StatusPill status="active" pulse showDot={false}>
          off
        </StatusPill>
      </>,
    );
    expect(vi.getTimerCount()).toBe(0);
  });
});
