import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import { useUpdatesStore } from './store';

/**
 * The failure of a manual check, a download or an installation, on a line of its own under the
 * header's row: however long the error's text, it wraps there and leaves the header's controls in
 * place.
 */
export function UpdateFailure({ className }: { className?: string }) {
  const { t } = useTranslation();
  const phase = useUpdatesStore((state) => state.phase);
  if (phase.kind !== 'failed') return null;
  return (
    <p role="alert" className={cn('text-sm text-destructive [overflow-wrap:anywhere]', className)}>
      {t('updates.failed')} {phase.message}
    </p>
  );
}
