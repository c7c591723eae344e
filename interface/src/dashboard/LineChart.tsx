import { useState } from 'react';
import { ChartFrame } from './ChartFrame';
import { CHART_HEIGHT, lineGeometry, tooltipShare } from './chart-math';

export interface LineChartProps {
  labels: readonly string[];
  values: readonly number[];
  color: string;
  baseline?: 'zero' | 'fit';
  formatValue: (value: number) => string;
}

export function LineChart({ labels, values, color, baseline = 'zero', formatValue }: LineChartProps) {
  const [hovered, setHovered] = useState<number | null>(null);
  const geometry = lineGeometry(values, baseline);
  const point = hovered === null ? undefined : geometry.points[hovered];
  return (
    <ChartFrame
      labels={labels}
      ticks={geometry.ticks.map((tick, i) => ({ text: formatValue(tick), y: geometry.tickY[i] ?? 0 }))}
      tooltip={
        point && hovered !== null
          ? {
              share: tooltipShare(point.x),
              content: (
                <>
                  <div className="font-medium">{labels[hovered]}</div>
                  <div className="font-mono tabular-nums">{formatValue(values[hovered] ?? 0)}</div>
                </>
              ),
            }
          : null
      }
    >
      <path
        d={geometry.path}
        fill="none"
        stroke={color}
        strokeWidth={2}
        strokeLinecap="round"
        strokeLinejoin="round"
        vectorEffect="non-scaling-stroke"
      />
      {point && (
        <>
          <line
            x1={point.x}
            x2={point.x}
            y1={0}
            y2={CHART_HEIGHT}
            stroke="var(--slate-400)"
            strokeWidth={1}
            vectorEffect="non-scaling-stroke"
          />
          <circle cx={point.x} cy={point.y} r={5} fill={color} stroke="white" strokeWidth={2} />
        </>
      )}
      {geometry.points.map((p, i) => (
        <rect
          key={i}
          data-testid="hover-target"
          x={p.x - geometry.slot / 2}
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
