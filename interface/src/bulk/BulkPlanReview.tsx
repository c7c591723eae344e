import { useTranslation } from 'react-i18next';
import { groupStepsBySection, bulkStepLabel } from './steps';
import type { BulkPlan } from './types';

/** A plan as it would run: its warnings, its step count and its steps by section. */
export function BulkPlanReview({ plan }: { plan: BulkPlan }) {
  const { t } = useTranslation();
  return (
    <div className="space-y-3">
      {plan.warnings.length > 0 && (
        <div className="space-y-1.5">
          <h4 className="text-sm font-semibold text-status-warning">{t('bulk.warningsHeading')}</h4>
          {plan.warnings.map((key) => (
            <p key={key} role="alert" className="rounded-md bg-status-warning-bg px-3 py-2 text-sm text-status-warning">
              {t(key)}
            </p>
          ))}
        </div>
      )}
      <div className="flex flex-wrap items-baseline gap-x-3 gap-y-1">
        <span className="text-sm font-medium">{t('bulk.stepTotal', { count: plan.steps.length })}</span>
        <span className="text-xs text-muted-foreground">{t('bulk.dryRunHint')}</span>
      </div>
      {groupStepsBySection(plan.steps).map((section) => (
        <section key={section.kind} className="space-y-1">
          <h4 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
            {t(section.sectionKey)}
          </h4>
          <ul className="list-disc space-y-0.5 pl-5 text-sm">
            {section.steps.map((step, index) => {
              const label = bulkStepLabel(step);
              return <li key={index}>{t(label.key, label.values)}</li>;
            })}
          </ul>
        </section>
      ))}
    </div>
  );
}
