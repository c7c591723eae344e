// The arithmetic of the statistics charts, kept pure: every chart draws into a
// fixed 600 × 150 area that the page stretches to its box.

export const CHART_WIDTH = 600;
export const CHART_HEIGHT = 150;
/** The gap between stacked segments, in drawing units. */
const SEGMENT_GAP = 2;

/** The smallest whole multiple of the value's power of ten that is not below it; 1 for nothing to scale. */
export function niceCeiling(x: number): number {
  if (!Number.isFinite(x) || x <= 0) return 1;
  const power = 10 ** Math.floor(Math.log10(x));
  return Math.ceil(x / power) * power;
}

export interface ValueRange {
  min: number;
  max: number;
}

/** A range that fits the values with a tenth of their spread to spare at each end. */
export function fitRange(values: readonly number[]): ValueRange {
  if (values.length === 0) return { min: 0, max: 1 };
  const low = Math.min(...values);
  const high = Math.max(...values);
  if (low === high) return low === 0 ? { min: 0, max: 1 } : { min: low * 0.99, max: low * 1.01 };
  const margin = (high - low) / 10;
  return { min: low - margin, max: high + margin };
}

/** Running totals per column over the stacked segments, bottom first; a missing value counts as 0. */
export function cumulativeSums(segments: readonly (readonly number[])[]): number[][] {
  const sums: number[][] = [];
  segments.forEach((values, k) => {
    const below = sums[k - 1];
    const width = Math.max(values.length, below?.length ?? 0);
    sums.push(Array.from({ length: width }, (_, i) => (below?.[i] ?? 0) + (values[i] ?? 0)));
  });
  return sums;
}

const coordinate = (value: number) => value.toFixed(2);

export interface LineGeometry {
  ticks: number[];
  tickY: number[];
  points: { x: number; y: number }[];
  path: string;
  /** The width of each point's hover target. */
  slot: number;
}

export function lineGeometry(values: readonly number[], baseline: 'zero' | 'fit'): LineGeometry {
  const n = values.length;
  const range = baseline === 'fit' ? fitRange(values) : { min: 0, max: niceCeiling(Math.max(0, ...values)) };
  const span = range.max - range.min || 1;
  const y = (v: number) => CHART_HEIGHT - ((v - range.min) / span) * CHART_HEIGHT;
  const x = (i: number) => (n <= 1 ? 0 : (i / (n - 1)) * CHART_WIDTH);
  const points = values.map((v, i) => ({ x: x(i), y: y(v) }));
  const ticks = [range.max, range.min + span / 2, range.min];
  return {
    ticks,
    tickY: ticks.map(y),
    points,
    path: points.map((p, i) => `${i === 0 ? 'M' : 'L'}${coordinate(p.x)} ${coordinate(p.y)}`).join(' '),
    slot: CHART_WIDTH / Math.max(n, 1),
  };
}

export interface BarSegment {
  y: number;
  height: number;
}

export interface BarGeometry {
  ticks: number[];
  tickY: number[];
  slot: number;
  barWidth: number;
  /** Per column, its left edge and its segments bottom first (null where nothing is drawn). */
  columns: { x: number; segments: (BarSegment | null)[] }[];
}

export function barGeometry(columnCount: number, segments: readonly (readonly number[])[]): BarGeometry {
  const slot = CHART_WIDTH / Math.max(columnCount, 1);
  const sums = cumulativeSums(segments);
  const top = sums[sums.length - 1] ?? [];
  const scale = niceCeiling(Math.max(0, ...top.slice(0, columnCount)));
  const y = (v: number) => CHART_HEIGHT - (v / scale) * CHART_HEIGHT;
  const ticks = [scale, scale / 2, 0];
  const columns = Array.from({ length: columnCount }, (_, i) => ({
    x: i * slot + 1,
    segments: sums.map((running, k) => {
      const total = running[i] ?? 0;
      const below = k === 0 ? 0 : (sums[k - 1]?.[i] ?? 0);
      const height = ((total - below) / scale) * CHART_HEIGHT - (k === 0 ? 0 : SEGMENT_GAP);
      return height > 0 ? { y: y(total), height } : null;
    }),
  }));
  return { ticks, tickY: ticks.map(y), slot, barWidth: Math.max(slot - 2, 1), columns };
}

/** Where a tooltip centres, as the share of the drawing's width. */
export const tooltipShare = (x: number) => x / CHART_WIDTH;

/** The drawing's accessible name: "first – last". */
export function chartName(labels: readonly string[]): string {
  if (labels.length === 0) return '';
  return `${labels[0]} – ${labels[labels.length - 1]}`;
}
