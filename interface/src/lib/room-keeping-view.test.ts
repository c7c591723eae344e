import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setRoomKeepingView } from './room-keeping-view';

const ROOM = '--foot-room';
const CONTENT_PX = 1850;
const WINDOW_PX = 800;

// A document as tall as its content and the room under it, in a window of 800 px, scrolled to `scrollTop`.
let scrollTop = 0;
const room = () => document.documentElement.style.getPropertyValue(ROOM);
const roomPx = () => parseFloat(room()) || 0;

function scrollTo(top: number) {
  scrollTop = top;
  window.dispatchEvent(new Event('scroll'));
}

// A page given `px` of room and scrolled to its foot.
function atFootWithRoom(px: number) {
  setRoomKeepingView(ROOM, px);
  scrollTo(CONTENT_PX + px - WINDOW_PX);
}

describe('setRoomKeepingView', () => {
  beforeEach(() => {
    const page = document.documentElement;
    Object.defineProperty(page, 'scrollTop', { configurable: true, get: () => scrollTop });
    Object.defineProperty(page, 'clientHeight', { configurable: true, get: () => WINDOW_PX });
    Object.defineProperty(page, 'scrollHeight', { configurable: true, get: () => CONTENT_PX + roomPx() });
  });
  afterEach(() => {
    scrollTo(0);
    setRoomKeepingView(ROOM, 0);
    for (const key of ['scrollTop', 'clientHeight', 'scrollHeight'])
      Reflect.deleteProperty(document.documentElement, key);
  });

  it('gives more room at once, and less at once on a page at its top, none at 0', () => {
    setRoomKeepingView(ROOM, 150);
    expect(room()).toBe('150px');
    setRoomKeepingView(ROOM, 70);
    expect(room()).toBe('70px');
    setRoomKeepingView(ROOM, 0);
    expect(room()).toBe('');
  });

  it('on a page scrolled to its foot takes room away only as the page is scrolled up', () => {
    atFootWithRoom(150);

    setRoomKeepingView(ROOM, 70);
    expect(room()).toBe('150px');
    scrollTo(scrollTop - 40);
    expect(room()).toBe('110px');
    scrollTo(scrollTop - 200);
    expect(room()).toBe('70px');

    // 30 px above the foot: the room goes as far as the view allows, at once.
    scrollTo(CONTENT_PX + 70 - WINDOW_PX - 30);
    setRoomKeepingView(ROOM, 0);
    expect(room()).toBe('40px');
  });

  it('gives up the room it held once more room is asked for', () => {
    atFootWithRoom(150);
    setRoomKeepingView(ROOM, 70);
    setRoomKeepingView(ROOM, 200);
    scrollTo(scrollTop - 300);
    expect(room()).toBe('200px');
  });
});
