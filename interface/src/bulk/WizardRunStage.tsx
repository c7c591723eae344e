import { useTranslation } from 'react-i18next';
import type { ProgressState } from '@/ipc/progress';
import { BulkResultPanel } from './BulkResultPanel';
import { RunProgress } from './RunProgress';
import type { BulkRunResult } from './types';

/** The steps both wizards end with, alike in both. */
export type WizardRunStep = { name: 'executing' } | { name: 'result'; result: BulkRunResult } | { name: 'closed' };

/** The last stage of both wizards: the run with its progress, then what it did and the way out. */
export function WizardRunStage({
  step,
  progress,
  onClose,
}: {
  step: WizardRunStep;
  progress: ProgressState;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  switch (step.name) {
    case 'executing':
      return <RunProgress progress={progress} />;
    case 'result':
      return (
        <>
          <h3 className="font-medium">{t('bulk.resultTitle')}</h3>
          <BulkResultPanel result={step.result} onClose={onClose} />
        </>
      );
    case 'closed':
      return null;
  }
}
