import { Fragment, useId } from 'react';
import { ScrollText } from 'lucide-react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { CardHeader } from '@/components/ui/card-header';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { formatDateTime } from '@/lib/format';
import { BulkRunSteps } from './BulkRunSteps';
import { runKindWord, runStatusWord, type ShownWord } from './runWords';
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
  const language = useLanguage();
  const titleId = useId();
  const log = useBulkRunLog();
  const word = (shown: ShownWord) => (shown.key === null ? shown.text : t(shown.key));

  const body = () => {
    if (log.loading) {
      return (
        <div aria-busy="true" aria-label={t('bulk.loading')} className="space-y-2">
          {Array.from({ length: 3 }, (_, index) => (
            <div key={index} className="h-6 w-full animate-pulse rounded bg-muted" />
          ))}
        </div>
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
      <div className="overflow-x-auto">
        <table className="w-full text-left text-xs">
          <thead className="text-muted-foreground">
            <tr>
              {columnKeys.map((key) => (
                <th key={key} scope="col" className="px-2 py-1.5 font-semibold">
                  {t(key)}
                </th>
              ))}
              <th scope="col" />
            </tr>
          </thead>
          <tbody>
            {log.runs.map((run) => {
              const open = log.expanded.has(run.id);
              const status = runStatusWord(run.status);
              return (
                <Fragment key={run.id}>
                  <tr className="border-t border-border">
                    <td className="whitespace-nowrap px-2 py-1.5 font-mono tabular-nums">
                      {formatDateTime(run.startedAt, language) ?? '—'}
                    </td>
                    <td className="px-2 py-1.5">{word(runKindWord(run.kind))}</td>
                    <td className="px-2 py-1.5">
                      <div>{run.targetLabel}</div>
                      <div className="font-mono text-muted-foreground">{run.targetEmail}</div>
                    </td>
                    <td className={cn('px-2 py-1.5 font-medium', status.className)}>{word(status)}</td>
                    <td className="whitespace-nowrap px-2 py-1.5">{stepCounts(run, t)}</td>
                    <td className="px-2 py-1.5 text-right">
                      <Button type="button" variant="ghost" size="sm" onClick={() => log.toggle(run.id)}>
                        {t(open ? 'bulk.logCollapse' : 'bulk.logExpand')}
                      </Button>
                    </td>
                  </tr>
                  {open && (
                    <tr>
                      <td colSpan={6} className="bg-muted/30 px-4 py-2">
                        <BulkRunSteps state={log.steps.get(run.id)} />
                      </td>
                    </tr>
                  )}
                </Fragment>
              );
            })}
          </tbody>
        </table>
      </div>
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
        <div className="flex items-center justify-end gap-2">
          <Button
            type="button"
            variant="outline"
            size="sm"
            disabled={log.page <= 1 || log.loading}
            onClick={log.previous}
          >
            {t('dashboard.prevPage')}
          </Button>
          <span className="text-sm tabular-nums text-muted-foreground">
            {t('links.pageOf', { page: log.page, pages: log.pages })}
          </span>
          <Button
            type="button"
            variant="outline"
            size="sm"
            disabled={log.page >= log.pages || log.loading}
            onClick={log.next}
          >
            {t('dashboard.nextPage')}
          </Button>
        </div>
        <p className="text-xs text-muted-foreground">{t('bulk.logKeptForever')}</p>
      </CardContent>
    </Card>
  );
}
