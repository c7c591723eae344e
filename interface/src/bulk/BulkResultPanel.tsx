import { useMemo } from 'react';
import { CircleCheck, TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
import { COMPACT_ITEM, VirtualList } from '@/components/ui/virtual-list';
import { errorMessage } from '@/ipc/errors';
import { bulkStepLabel } from './steps';
import type { BulkRunResult, BulkStepOutcome } from './types';

// The outcomes stand in the order the steps ran, so an outcome is known by its place.
const outcomeKey = (_outcome: BulkStepOutcome, index: number) => index;

/** Every executed step with its outcome, and how the run went as a whole. */
export function BulkResultPanel({ result, onClose }: { result: BulkRunResult; onClose: () => void }) {
  const { t } = useTranslation();
  const failed = useMemo(() => result.steps.filter((outcome) => outcome.error !== null).length, [result.steps]);
  return (
    <div className="space-y-4">
      <VirtualList
        items={result.steps}
        itemKey={outcomeKey}
        estimateSize={ROW_HEIGHT.compact}
        label={t('bulk.resultTitle')}
        boxClassName="max-h-96"
        className="text-sm"
        itemClassName={COMPACT_ITEM}
      >
        {(outcome) => {
          const label = bulkStepLabel(outcome.step);
          return (
            <>
              <div className="flex items-center gap-2">
                {outcome.error === null ? (
                  <CircleCheck className="size-4 shrink-0 text-status-active" aria-hidden="true" />
                ) : (
                  <TriangleAlert className="size-4 shrink-0 text-status-error" aria-hidden="true" />
                )}
                <span>{t(label.key, label.values)}</span>
              </div>
              {outcome.error !== null && <p className="pl-6 text-status-error">{errorMessage(outcome.error)}</p>}
            </>
          );
        }}
      </VirtualList>
      {failed > 0 ? (
        <div className="space-y-0.5 text-sm text-status-error">
          <p>{t('bulk.resultPartial')}</p>
          <p className="font-medium">{t('bulk.failedTotal', { count: failed })}</p>
        </div>
      ) : (
        <p className="text-sm text-status-active">{t('bulk.resultCompleted')}</p>
      )}
      <p className="text-sm text-muted-foreground">{t('bulk.resultLogHint', { id: result.runId })}</p>
      <Button type="button" onClick={onClose}>
        {t('bulk.close')}
      </Button>
    </div>
  );
}
