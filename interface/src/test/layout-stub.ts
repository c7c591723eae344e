import { afterAll, beforeAll } from 'vitest';

// Temporary: jsdom lays nothing out; every box 400 px high, every element 40 px.
export function stubLayout() {
  const saved = {
    client: Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientHeight'),
    offset: Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'offsetHeight'),
  };
  beforeAll(() => {
    Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => 400 });
    Object.defineProperty(HTMLElement.prototype, 'offsetHeight', { configurable: true, get: () => 40 });
  });
  afterAll(() => {
    if (saved.client) Object.defineProperty(HTMLElement.prototype, 'clientHeight', saved.client);
    if (saved.offset) Object.defineProperty(HTMLElement.prototype, 'offsetHeight', saved.offset);
  });
}
