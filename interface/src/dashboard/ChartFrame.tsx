import type { ReactNode } from 'react';
import { CHART_HEIGHT, CHART_WIDTH, chartName } from './chart-math';

export interface ChartFrameProps {
  labels: readonly string[];
  /** Axis ticks top to bottom, already formatted, with their heights in the drawing. */
  ticks: readonly { text: string; y: number }[];
  /** The tooltip's centre as a share of the drawing's width, and its content; none while nothing is hovered. */
  tooltip: { share: number; content: ReactNode } | null;
  children: ReactNode;
}

/**
 * The block both charts share: the tick labels in a 3.5rem column, the drawing
 * stretched to the rest of the width at 150 px, its grid and the hover tooltip.
 */
export function ChartFrame({ labels, ticks, tooltip, children }: ChartFrameProps) {
  return (
    <div className="relative flex">
      <div className="flex h-[150px] w-14 shrink-0 flex-col justify-between pr-2 text-right font-mono text-[10px] text-muted-foreground">
        {ticks.map((tick, i) => (
          <span key={i}>{tick.text}</span>
        ))}
      </div>
      <svg
        role="img"
        aria-label={chartName(labels)}
        viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
        preserveAspectRatio="none"
        className="block h-[150px] w-full min-w-0 overflow-visible"
      >
        {ticks.map((tick, i) => (
          <line
            key={i}
            x1={0}
            x2={CHART_WIDTH}
            y1={tick.y}
            y2={tick.y}
            stroke="var(--slate-200)"
            strokeWidth={1}
            vectorEffect="non-scaling-stroke"
          />
        ))}
        {children}
      </svg>
      {tooltip && (
        <div
          role="tooltip"
          className="pointer-events-none absolute top-0 z-10 -translate-x-1/2 whitespace-nowrap rounded-md border border-border bg-card px-2.5 py-1.5 text-xs shadow-md"
          style={{ left: `calc(3.5rem + ${tooltip.share} * (100% - 3.5rem))` }}
        >
          {tooltip.content}
        </div>
      )}
    </div>
  );
}

/** A small square in a series' colour. */
export function Swatch({ color }: { color: string }) {
  return (
    <span aria-hidden="true" className="inline-block size-2.5 shrink-0 rounded-sm" style={{ background: color }} />
  );
}
