import { useTranslation } from 'react-i18next';
import { StatusPill } from '@/components/ui/status-pill';
import type { LibraryStatus } from './types';

export function LibraryStatusPill({ status }: { status: LibraryStatus }) {
  const { t } = useTranslation();
  return status === 'read-only' ? (
    <StatusPill status="warning" size="sm">
      {t('libraries.statusReadOnly')}
    </StatusPill>
  ) : (
    <StatusPill status="active" size="sm">
      {t('libraries.statusNormal')}
    </StatusPill>
  );
}
