import { useTranslation } from 'react-i18next';
import { BulkResultPanel } from './BulkResultPanel';
import type { BulkRunResult } from './types';

/** The last step of both wizards: what the run did, and the way out. */
export function WizardResult({ result, onClose }: { result: BulkRunResult; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <>
      <h3 className="font-medium">{t('bulk.resultTitle')}</h3>
      <BulkResultPanel result={result} onClose={onClose} />
    </>
  );
}
