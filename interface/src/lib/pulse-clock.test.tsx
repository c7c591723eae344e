import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StatusPill } from '@/components/ui/status-pill';
import { holdMotionWhileAway } from './motion-away';
import { PULSE_DIM, PULSE_HALF_CYCLE_MS } from './pulse-clock';

const dimmed = () => document.querySelector(`[${PULSE_DIM}]`) !== null;
const halfCycles = (count: number) => act(() => vi.advanceTimersByTime(count * PULSE_HALF_CYCLE_MS));

describe('the pulse clock', () => {
  let undo: () => void = () => {};
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    undo = holdMotionWhileAway();
  });
  afterEach(() => {
    undo();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('dims the pulsing dots every other half cycle while a pill pulses, and leaves them whole after', () => {
    const { unmount } = render(
      <StatusPill status="active" pulse>
        Connected
      </StatusPill>,
    );
    expect(dimmed()).toBe(false);
    halfCycles(1);
    expect(dimmed()).toBe(true);
    halfCycles(1);
    expect(dimmed()).toBe(false);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('holds still while the window is away and goes on once it is back', () => {
    render(
      <StatusPill status="online" pulse>
        online
      </StatusPill>,
    );
    halfCycles(1);
    expect(dimmed()).toBe(true);
    act(() => window.dispatchEvent(new Event('blur')));
    expect(dimmed()).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
    act(() => window.dispatchEvent(new Event('focus')));
    halfCycles(1);
    expect(dimmed()).toBe(true);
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
