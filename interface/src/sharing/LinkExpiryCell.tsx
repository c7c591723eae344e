import { useTranslation } from 'react-i18next';
import { StatusPill } from '@/components/ui/status-pill';
import { formatRelativeTime } from '@/i18n/relative-time';
import type { LinkExpiry } from './links-store';

export function LinkExpiryCell({ expiry, locale, now }: { expiry: LinkExpiry; locale: string; now: number }) {
  const { t } = useTranslation();
  if (expiry.kind === 'expired') {
    return (
      <StatusPill status="error" size="sm">
        {t('links.expired')}
      </StatusPill>
    );
  }
  const text = expiry.kind === 'at' ? formatRelativeTime(expiry.date, locale, now) : null;
  if (text === null) {
    return (
      <span className="text-muted-foreground">
        {t(expiry.kind === 'never' ? 'links.noExpiry' : 'links.createdUnknown')}
      </span>
    );
  }
  return <span>{text}</span>;
}
