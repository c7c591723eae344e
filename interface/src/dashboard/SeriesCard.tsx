import { useId, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { CardHeader } from '@/components/ui/card-header';
import { DataTable } from '@/components/ui/data-table';
import { InlineError } from '@/components/ui/inline-error';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { Swatch } from './ChartFrame';

export interface LegendEntry {
  label: string;
  color: string;
}

export interface SeriesTable {
  head: string[];
  rows: string[][];
}

export interface SeriesCardProps {
  title: string;
  legend?: LegendEntry[];
  isEmpty: boolean;
  error: string | null;
  table: SeriesTable;
  /** The chart. */
  children: ReactNode;
}

/** One statistics series as a chart or a table; the choice outlives changes of the data. */
export function SeriesCard({ title, legend = [], isEmpty, error, table, children }: SeriesCardProps) {
  const { t } = useTranslation();
  const [showTable, setShowTable] = useState(false);
  const titleId = useId();
  const hasData = error === null && !isEmpty;
  return (
    <Card role="region" aria-labelledby={titleId}>
      <CardHeader className="flex-row items-center justify-between space-y-0 pb-3">
        <h3 id={titleId} className="text-sm font-semibold">
          {title}
        </h3>
        {hasData && (
          <button
            type="button"
            className="text-xs font-medium text-primary hover:underline"
            onClick={() => setShowTable((shown) => !shown)}
          >
            {showTable ? t('dashboard.chartView') : t('dashboard.tableView')}
          </button>
        )}
      </CardHeader>
      <CardContent>
        {error !== null ? (
          <InlineError form="box" message={error} />
        ) : isEmpty ? (
          <p className="py-10 text-center text-sm text-muted-foreground">{t('dashboard.noSeriesData')}</p>
        ) : showTable ? (
          <DataTable density="compact" capped columns={table.head.map((column) => ({ key: column, label: column }))}>
            {table.rows.map((row, i) => (
              <TableRow key={i}>
                {row.map((cell, j) => (
                  <TableCell key={j} spacing="compact" className="font-mono tabular-nums">
                    {cell}
                  </TableCell>
                ))}
              </TableRow>
            ))}
          </DataTable>
        ) : (
          <>
            {children}
            {legend.length >= 2 && (
              <ul className="mt-3 flex flex-wrap gap-4 text-xs text-muted-foreground">
                {legend.map((entry) => (
                  <li key={entry.label} className="flex items-center gap-1.5">
                    <Swatch color={entry.color} />
                    {entry.label}
                  </li>
                ))}
              </ul>
            )}
          </>
        )}
      </CardContent>
    </Card>
  );
}
