import { useTranslation } from 'react-i18next';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
import { COMPACT_ITEM, VirtualList } from '@/components/ui/virtual-list';
import { errorMessage } from '@/ipc/errors';
import { cn } from '@/lib/cn';
import { stepStatusWord } from './run-words';
import { bulkStepLabel } from './steps';
import type { BulkStepRow } from './types';
import type { RunStepsEntry } from './useBulkRunLog';

const seqKey = (row: BulkStepRow) => row.seq;

/** One run's recorded steps, as far as the log has read them. */
export function BulkRunSteps({ state }: { state: RunStepsEntry | undefined }) {
  const { t } = useTranslation();
  if (state === undefined || state === 'loading') {
    return <p className="text-xs text-muted-foreground">{t('bulk.loading')}</p>;
  }
  if (!Array.isArray(state)) {
    return (
      <p role="alert" className="text-xs text-status-error">
        {state.error}
      </p>
    );
  }
  return (
    <VirtualList
      items={state}
      itemKey={seqKey}
      estimateSize={ROW_HEIGHT.compact}
      label={t('bulk.logColSteps')}
      boxClassName="max-h-72"
      itemClassName={COMPACT_ITEM}
    >
      {(row) => {
        const label = row.step === null ? null : bulkStepLabel(row.step);
        const status = stepStatusWord(row.status);
        return (
          <div className="flex flex-wrap items-baseline gap-x-2">
            <span>{label === null ? row.kind : t(label.key, label.values)}</span>
            <span className={cn('font-medium', status.className)}>
              {status.key === null ? status.text : t(status.key)}
            </span>
            {row.error !== null && <span className="w-full text-status-error">{errorMessage(row.error)}</span>}
          </div>
        );
      }}
    </VirtualList>
  );
}
