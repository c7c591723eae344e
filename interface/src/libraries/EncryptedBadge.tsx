import { Lock } from 'lucide-react';
import { useTranslation } from 'react-i18next';

export function EncryptedBadge() {
  const { t } = useTranslation();
  return (
    <span className="inline-flex shrink-0 items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-[11px] font-medium text-muted-foreground">
      <Lock className="size-3" aria-hidden="true" />
      {t('libraries.encrypted')}
    </span>
  );
}
