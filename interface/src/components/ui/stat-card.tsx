import type { ReactNode } from 'react';
import { Card } from './card';
import { CardContent } from './card-content';
import { IconTile, brandTileClasses } from './icon-tile';

export interface StatCardProps {
  icon: ReactNode;
  label: ReactNode;
  value: ReactNode;
  hint?: ReactNode;
}

export function StatCard({ icon, label, value, hint }: StatCardProps) {
  return (
    <Card className="transition-shadow duration-200 hover:shadow-md">
      <CardContent className="flex items-center gap-3 p-5">
        <IconTile size="md" className={brandTileClasses}>
          {icon}
        </IconTile>
        <div className="min-w-0">
          {/* Drawn in capitals, read as written: the engine gives screen readers the capitals it draws. */}
          <div className="text-[11px] font-semibold uppercase tracking-[0.05em] text-muted-foreground">
            <span aria-hidden="true">{label}</span>
            <span className="sr-only normal-case">{label}</span>
          </div>
          <div className="truncate font-mono text-2xl font-bold tabular-nums">{value}</div>
          {hint !== undefined && <div className="truncate text-xs text-muted-foreground">{hint}</div>}
        </div>
      </CardContent>
    </Card>
  );
}
