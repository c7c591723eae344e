import { describe, expect, it } from 'vitest';
import type { TFunction } from 'i18next';
import { applyProgress, initialProgress, progressView, type ProgressEvent, type ProgressState } from './progress';

const t = ((key: string, values?: Record<string, unknown>) =>
  values ? `${key}(${JSON.stringify(values)})` : key) as unknown as TFunction;

const run = (...events: ProgressEvent[]): ProgressState => events.reduce(applyProgress, initialProgress);

describe('progress handling', () => {
  it('resets the done count at every phase, even after a finished one', () => {
    const state = run(
      { event: 'phase', data: { key: 'shareMap.libraries', total: 3 } },
      { event: 'advance', data: { done: 3 } },
      { event: 'phase', data: { key: 'shareMap.shares', total: 40 } },
    );
    expect(state).toEqual({ phaseKey: 'shareMap.shares', total: 40, done: 0 });
  });

  it.each<[string, ProgressState, { initialKey: string; soFarKey?: string }, ReturnType<typeof progressView>]>([
    [
      'before the first phase',
      initialProgress,
      { initialKey: 'bulk.executing' },
      { label: 'bulk.executing', percent: null },
    ],
    [
      'an unknown total on the sharing map',
      { phaseKey: 'shareMap.libraries', total: null, done: 4 },
      { initialKey: 'shareMap.libraries', soFarKey: 'shareMap.soFar' },
      { label: 'shareMap.libraries', percent: null, detail: 'shareMap.soFar({"done":4})' },
    ],
    [
      'a known total',
      { phaseKey: 'shareMap.shares', total: 8, done: 3 },
      { initialKey: 'shareMap.libraries', soFarKey: 'shareMap.soFar' },
      { label: 'shareMap.shares', percent: 38, detail: '3/8' },
    ],
    [
      'a zero total',
      { phaseKey: 'bulk.executing', total: 0, done: 0 },
      { initialKey: 'bulk.executing' },
      { label: 'bulk.executing', percent: null, detail: '0/0' },
    ],
  ])('%s', (_case, state, labels, expected) => {
    expect(progressView(state, t, labels)).toEqual(expected);
  });
});
