import { describe, expect, it } from 'vitest';
import { formatBytes } from '@/lib/format';
import { barGeometry, chartName, cumulativeSums, fitRange, lineGeometry, niceCeiling } from './chart-math';

describe('chart arithmetic', () => {
  it('rounds a scale up to a whole multiple of its power of ten', () => {
    const cases: [number, number][] = [
      [9, 9],
      [10, 10],
      [101, 200],
      [1234, 2000],
      [0.5, 0.5],
      [7, 7],
      [0, 1],
      [-3, 1],
      [Number.NaN, 1],
      [Number.POSITIVE_INFINITY, 1],
    ];
    for (const [x, ceiling] of cases) expect(niceCeiling(x), String(x)).toBe(ceiling);
  });

  it('fits a range around the values', () => {
    expect(fitRange([])).toEqual({ min: 0, max: 1 });
    expect(fitRange([0, 0])).toEqual({ min: 0, max: 1 });
    expect(fitRange([5e9, 5e9, 5e9])).toEqual({ min: 4.95e9, max: 5.05e9 });
    expect(fitRange([10, 20, 30])).toEqual({ min: 8, max: 32 });
  });

  it('sums stacked segments per column, bottom first', () => {
    expect(cumulativeSums([[1, 2], [3], [0, 4, 5]])).toEqual([
      [1, 2],
      [4, 2],
      [4, 6, 5],
    ]);
    expect(cumulativeSums([])).toEqual([]);
  });

  it('draws a line over the zero baseline with two-decimal coordinates', () => {
    const line = lineGeometry([0, 3, 7], 'zero');
    expect(line.path).toBe('M0.00 150.00 L300.00 85.71 L600.00 0.00');
    expect(line.ticks).toEqual([7, 3.5, 0]);
    expect(line.slot).toBe(200);
  });

  it('keeps a flat fitted line in the middle, and a single point at the left edge', () => {
    expect(lineGeometry([5e9, 5e9], 'fit').path).toBe('M0.00 75.00 L600.00 75.00');
    expect(lineGeometry([5e9], 'fit').points).toEqual([{ x: 0, y: 75 }]);
    expect(lineGeometry([], 'zero').path).toBe('');
  });

  it('stacks bars with a gap above the first segment', () => {
    const bars = barGeometry(1, [[50], [50]]);
    expect(bars.ticks).toEqual([100, 50, 0]);
    expect(bars.columns[0]!.segments).toEqual([
      { y: 75, height: 75 },
      { y: 0, height: 73 },
    ]);
    expect(bars.columns[0]!.x).toBe(1);
    expect(bars.barWidth).toBe(598);
    // A segment of nothing, or one that the gap swallows, is not drawn.
    expect(
      barGeometry(2, [
        [100, 0],
        [0, 1],
      ]).columns.map((column) => column.segments),
    ).toEqual([
      [{ y: 0, height: 150 }, null],
      [null, null],
    ]);
  });

  it('scales traffic whose largest column is 1,234 bytes to 2,000', () => {
    const bars = barGeometry(3, [
      [200, 1000, 0],
      [34, 234, 5],
    ]);
    expect(bars.ticks.map((tick) => formatBytes(tick, 'en'))).toEqual(['2 KB', '1 KB', '0 B']);
    expect(bars.slot).toBe(200);
  });

  it('names a drawing after its first and last labels', () => {
    expect(chartName(['2024-05-01', '2024-05-02', '2024-05-08'])).toBe('2024-05-01 – 2024-05-08');
    expect(chartName([])).toBe('');
  });
});
