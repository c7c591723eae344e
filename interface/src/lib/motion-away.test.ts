import { afterEach, describe, expect, it, vi } from 'vitest';
import { MOTION_AWAY, holdMotionWhileAway } from './motion-away';

const away = () => document.documentElement.hasAttribute(MOTION_AWAY);

function pageState({ hidden, focused }: { hidden: boolean; focused: boolean }) {
  vi.spyOn(document, 'visibilityState', 'get').mockReturnValue(hidden ? 'hidden' : 'visible');
  vi.spyOn(document, 'hasFocus').mockReturnValue(focused);
}

describe('holdMotionWhileAway', () => {
  let undo: () => void = () => {};
  afterEach(() => {
    undo();
    vi.restoreAllMocks();
  });

  it('marks the root from the start when the window is away, and not when it is looked at', () => {
    pageState({ hidden: false, focused: false });
    undo = holdMotionWhileAway();
    expect(away()).toBe(true);
    undo();
    pageState({ hidden: false, focused: true });
    undo = holdMotionWhileAway();
    expect(away()).toBe(false);
  });

  it('follows the focus and the visibility, and a hidden window stays away when it takes the focus', () => {
    pageState({ hidden: false, focused: true });
    undo = holdMotionWhileAway();
    window.dispatchEvent(new Event('blur'));
    expect(away()).toBe(true);
    window.dispatchEvent(new Event('focus'));
    expect(away()).toBe(false);

    pageState({ hidden: true, focused: true });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(away()).toBe(true);
    window.dispatchEvent(new Event('focus'));
    expect(away()).toBe(true);

    pageState({ hidden: false, focused: true });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(away()).toBe(false);
  });
});
