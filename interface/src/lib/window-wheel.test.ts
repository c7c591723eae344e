import { afterEach, describe, expect, it, vi } from 'vitest';
import { routeWheelThroughWindow } from './window-wheel';

const wheel = (bubbles = true) => new WheelEvent('wheel', { bubbles, deltaY: 40 });

function routedBox() {
  const box = document.createElement('div');
  const inner = document.createElement('span');
  box.append(inner);
  document.body.append(box);
  return { box: routeWheelThroughWindow(box), inner };
}

describe('routeWheelThroughWindow', () => {
  afterEach(() => document.body.replaceChildren());

  it('hands a passive wheel listener the wheel events of its element, from the window, until removed', () => {
    const { box, inner } = routedBox();
    const outside = document.body.appendChild(document.createElement('p'));
    const listener = vi.fn();
    box.addEventListener('wheel', listener, { passive: true });

    inner.dispatchEvent(wheel());
    outside.dispatchEvent(wheel());
    // Not on the element itself: an event that never reaches the window is not seen.
    box.dispatchEvent(wheel(false));
    expect(listener).toHaveBeenCalledTimes(1);
    expect(listener.mock.contexts[0]).toBe(box);

    box.removeEventListener('wheel', listener);
    inner.dispatchEvent(wheel());
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it('leaves other listeners on the element: other events, and wheel listeners that may cancel', () => {
    const { box } = routedBox();
    const click = vi.fn();
    const cancelling = vi.fn();
    const fire = () => {
      box.dispatchEvent(new MouseEvent('click'));
      box.dispatchEvent(wheel(false));
    };
    box.addEventListener('click', click);
    box.addEventListener('wheel', cancelling);
    fire();
    box.removeEventListener('click', click);
    box.removeEventListener('wheel', cancelling);
    fire();
    expect(click).toHaveBeenCalledTimes(1);
    expect(cancelling).toHaveBeenCalledTimes(1);
  });

  it('routes an element once, however often it is asked', () => {
    const { box, inner } = routedBox();
    routeWheelThroughWindow(box);
    const listener = { handleEvent: vi.fn() };
    box.addEventListener('wheel', listener, { passive: true });
    inner.dispatchEvent(wheel());
    expect(listener.handleEvent).toHaveBeenCalledTimes(1);
  });
});
