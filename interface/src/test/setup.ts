import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { stopFocusWatches } from '@/lib/focus-return';
import { installVirtualLayout, scrollPage } from './virtual-layout';

// Area pages are lazy chunks: on a loaded machine the first import of one takes well over the
// library's default 1 s, so every findBy…/waitFor waits as long as a slow machine needs (the
// suites' own time limit stays above it).
configure({ asyncUtilTimeout: 20_000 });

installVirtualLayout();

// The test window has no canvas to draw or measure text in: it answers none, as a document without
// one does, rather than the test window's "not implemented" on every call.
HTMLCanvasElement.prototype.getContext = () => null;

// The test window lays nothing out, so no size ever changes: an observer that never reports.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};

// Each test installs the fake bridge it needs; the views are unmounted before it goes, so no test
// sees the bridge of the one before, and no focus watch of one outlives its test's document.
afterEach(() => {
  cleanup();
  stopFocusWatches();
  scrollPage(0);
  delete window.__TARVANE__;
});
