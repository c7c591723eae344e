import { Fragment, useId } from 'react';
import { ScrollText } from 'lucide-react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { CardHeader } from '@/components/ui/card-header';
import { DataTable } from '@/components/ui/data-table';
import { LoadingStatus } from '@/components/ui/loading-status';
import { Pager } from '@/components/ui/pager';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { formatDateTime } from '@/lib/format';
import { BulkRunSteps } from './BulkRunSteps';
import { runKindWord, runStatusWord, type ShownWord } from './run-words';
import type { BulkRunRow } from './types';
import { useBulkRunLog } from './useBulkRunLog';

const columnKeys = [
  'bulk.logColStarted',
  'bulk.logColKind',
  'bulk.logColTarget',
  'bulk.logColStatus',
  'bulk.logColSteps',
];

function stepCounts(run: BulkRunRow, t: TFunction): string {
  const total = t('bulk.stepTotal', { count: run.stepTotal });
  return run.stepFailed > 0 ? `${total} / ${t('bulk.failedTotal', { count: run.stepFailed })}` : total;
}

/** The onboarding and offboarding runs recorded under the connected server, newest first. */
export function BulkRunLog() {
  const { t } = useTranslation();
  const nameId = useRowNameIds();
  const language = useLanguage();
  const titleId = useId();
  const log = useBulkRunLog();
  const word = (shown: ShownWord) => (shown.key === null ? shown.text : t(shown.key));

  const body = () => {
    if (log.loading) {
      return (
        <LoadingStatus label={t('bulk.loading')} className="space-y-2">
          {Array.from({ length: 3 }, (_, index) => (
            <div key={index} className="h-6 w-full animate-pulse rounded bg-muted" />
          ))}
        </LoadingStatus>
      );
    }
    if (log.error !== null) return <p className="text-sm text-status-error">{log.error}</p>;
    if (log.runs.length === 0) {
      return (
        <div className="flex flex-col items-center gap-2 py-6 text-center">
          <span className="flex size-10 items-center justify-center rounded-full bg-muted" aria-hidden="true">
            <ScrollText className="size-5 text-muted-foreground" />
          </span>
          <p className="text-sm text-muted-foreground">{t('bulk.logEmpty')}</p>
        </div>
      );
    }
    return (
      <DataTable
        density="compact"
        columns={[
          ...columnKeys.map((key) => ({ key, label: t(key) })),
          { key: 'expand', label: t('bulk.logExpand'), srOnly: true },
        ]}
      >
        {log.runs.map((run, index) => {
          const open = log.expanded.has(run.id);
          const status = runStatusWord(run.status);
          const toggle = t(open ? 'bulk.logCollapse' : 'bulk.logExpand');
          return (
            <Fragment key={run.id}>
              <TableRow>
                <TableCell spacing="compact" nowrap className="font-mono tabular-nums">
                  {formatDateTime(run.startedAt, language) ?? '—'}
                </TableCell>
                <TableCell spacing="compact">{word(runKindWord(run.kind))}</TableCell>
                <TableCell spacing="compact">
                  <div id={nameId(index)}>{run.targetLabel}</div>
                  <div className="font-mono text-muted-foreground">{run.targetEmail}</div>
                </TableCell>
                <TableCell spacing="compact" className={cn('font-medium', status.className)}>
                  {word(status)}
                </TableCell>
                <TableCell spacing="compact" nowrap>
                  {stepCounts(run, t)}
                </TableCell>
                {/* Less air around the button than around the lines: the row stands as tall as its two lines
                    of target. */}
                <TableCell spacing="compact" align="end" className="py-2">
                  <Button
                    type="button"
                    variant="ghost"
                    size="sm"
                    aria-describedby={nameId(index)}
                    onClick={() => log.toggle(run.id)}
                  >
                    {toggle}
                  </Button>
                </TableCell>
              </TableRow>
              {open && (
                <TableRow>
                  <td colSpan={6} className="bg-muted/30 px-4 py-2">
                    <BulkRunSteps state={log.steps.get(run.id)} />
                  </td>
                </TableRow>
              )}
            </Fragment>
          );
        })}
      </DataTable>
    );
  };

  return (
    <Card role="region" aria-labelledby={titleId} className="transition-shadow hover:shadow-md">
      <CardHeader className="pb-3">
        <h3 id={titleId} className="text-sm font-semibold">
          {t('bulk.logTitle')}
        </h3>
      </CardHeader>
      <CardContent className="space-y-3">
        {body()}
        <Pager
          position={t('links.pageOf', { page: log.page, pages: log.pages })}
          previousLabel={t('dashboard.prevPage')}
          nextLabel={t('dashboard.nextPage')}
          hasPrevious={log.page > 1}
          hasNext={log.page < log.pages}
          busy={log.loading}
          onPrevious={log.previous}
          onNext={log.next}
        />
        <p className="text-xs text-muted-foreground">{t('bulk.logKeptForever')}</p>
      </CardContent>
    </Card>
  );
}
