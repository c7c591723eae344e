import { useId, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { CardHeader } from '@/components/ui/card-header';
import { InlineError } from '@/components/ui/inline-error';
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
          <div className="max-h-56 overflow-y-auto">
            <table className="w-full text-sm tabular-nums">
              <thead className="sticky top-0 bg-card">
                <tr>
                  {table.head.map((column) => (
                    <th
                      key={column}
                      scope="col"
                      className="px-2 py-1.5 text-left text-xs font-semibold text-muted-foreground"
                    >
                      {column}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {table.rows.map((row, i) => (
                  <tr key={i} className="border-t border-border">
                    {row.map((cell, j) => (
                      <td key={j} className="px-2 py-1 font-mono">
                        {cell}
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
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
