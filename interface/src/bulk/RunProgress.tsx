import { useTranslation } from 'react-i18next';
import { ProgressBar } from '@/components/ui/progress-bar';
import { progressView, type ProgressState } from '@/ipc/progress';

/** The bar that follows a run; indeterminate until the run reports a total above zero. */
export function RunProgress({ progress }: { progress: ProgressState }) {
  const { t } = useTranslation();
  return <ProgressBar {...progressView(progress, t, { initialKey: 'bulk.executing' })} />;
}
