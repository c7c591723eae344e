import { useState, type ReactNode } from 'react';
import { ChartFrame, Swatch } from './ChartFrame';
import { CHART_HEIGHT, barGeometry, tooltipShare } from './chart-math';

export interface BarSeries {
  label: string;
  color: string;
  values: readonly number[];
}

export interface StackedBarChartProps {
  labels: readonly string[];
  /** Bottom segment first. */
  series: readonly BarSeries[];
  formatValue: (value: number) => string;
  extraTooltip?: (column: number) => ReactNode;
}

const DIMMED_OPACITY = 0.45;

export function StackedBarChart({ labels, series, formatValue, extraTooltip }: StackedBarChartProps) {
  const [hovered, setHovered] = useState<number | null>(null);
  const geometry = barGeometry(
    labels.length,
    series.map((each) => each.values),
  );
  return (
    <ChartFrame
      labels={labels}
      ticks={geometry.ticks.map((tick, i) => ({ text: formatValue(tick), y: geometry.tickY[i] ?? 0 }))}
      tooltip={
        hovered === null
          ? null
          : {
              share: tooltipShare(hovered * geometry.slot + geometry.slot / 2),
              content: (
                <>
                  <div className="font-medium">{labels[hovered]}</div>
                  {series.map((each) => (
                    <div key={each.label} className="flex items-center gap-1.5">
                      <Swatch color={each.color} />
                      <span>{each.label}</span>
                      <span className="ml-auto pl-3 font-mono tabular-nums">
                        {formatValue(each.values[hovered] ?? 0)}
                      </span>
                    </div>
                  ))}
                  {extraTooltip?.(hovered)}
                </>
              ),
            }
      }
    >
      {geometry.columns.map((column, i) => (
        <g key={i} opacity={hovered !== null && hovered !== i ? DIMMED_OPACITY : undefined}>
          {column.segments.map((segment, k) =>
            segment ? (
              <rect
                key={k}
                x={column.x}
                y={segment.y}
                width={geometry.barWidth}
                height={segment.height}
                rx={2}
                fill={series[k]?.color}
              />
            ) : null,
          )}
        </g>
      ))}
      {geometry.columns.map((_, i) => (
        <rect
          key={i}
          data-testid="hover-target"
          x={i * geometry.slot}
          y={0}
          width={geometry.slot}
          height={CHART_HEIGHT}
          fill="transparent"
          onMouseEnter={() => setHovered(i)}
          onMouseLeave={() => setHovered(null)}
        />
      ))}
    </ChartFrame>
  );
}
