import { describe, expect, it } from 'vitest';
import { installBridge } from './fake-bridge';

// The two tests run in order: the second sees what the shared set-up left after the first.
describe('the shared test set-up', () => {
  it('keeps the bridge a test installs for the whole of that test', () => {
    installBridge();
    expect(window.__TARVANE__).toBeDefined();
  });

  it('removes that bridge before the next test starts', () => {
    expect(window.__TARVANE__).toBeUndefined();
  });
});
