import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
import { COMPACT_ITEM, VirtualList } from '@/components/ui/virtual-list';
import { WarningNote } from '@/components/ui/warning-note';
import { groupStepsBySection, bulkStepLabel } from './steps';
import type { BulkPlan, BulkStep } from './types';

// A plan's steps keep their order, so a step is known by its place.
const stepKey = (_step: BulkStep, index: number) => index;

/** A plan as it would run: its warnings, its step count and its steps by section. */
export function BulkPlanReview({ plan }: { plan: BulkPlan }) {
  const { t } = useTranslation();
  const sections = useMemo(() => groupStepsBySection(plan.steps), [plan.steps]);
  return (
    <div className="space-y-3">
      {plan.warnings.length > 0 && (
        <div className="space-y-1.5">
          <h4 className="text-sm font-semibold">{t('bulk.warningsHeading')}</h4>
          {plan.warnings.map((key) => (
            <WarningNote key={key} form="box" role="alert">
              {t(key)}
            </WarningNote>
          ))}
        </div>
      )}
      <div className="flex flex-wrap items-baseline gap-x-3 gap-y-1">
        <span className="text-sm font-medium">{t('bulk.stepTotal', { count: plan.steps.length })}</span>
        <span className="text-xs text-muted-foreground">{t('bulk.dryRunHint')}</span>
      </div>
      {sections.map((section) => (
        <section key={section.kind} className="space-y-1">
          <h4 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
            {t(section.sectionKey)}
          </h4>
          <VirtualList
            items={section.steps}
            itemKey={stepKey}
            estimateSize={ROW_HEIGHT.compact}
            label={t(section.sectionKey)}
            boxClassName="max-h-80"
            className="text-sm"
            itemClassName={COMPACT_ITEM}
          >
            {(step) => {
              const label = bulkStepLabel(step);
              return t(label.key, label.values);
            }}
          </VirtualList>
        </section>
      ))}
    </div>
  );
}
