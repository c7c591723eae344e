import { Shield } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { FormFooter } from '@/components/ui/form-footer';
import { useViewHeading } from '@/lib/useViewFocus';

export interface GrantAdminConfirmProps {
  name: string;
  busy: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function GrantAdminConfirm({ name, busy, onConfirm, onCancel }: GrantAdminConfirmProps) {
  const { t } = useTranslation();
  const title = t('users.grantAdminTitle');
  // The confirmation takes the place of the Save or stands above the button that asked for it: the
  // focus goes to its title, and back to that button as it closes.
  const heading = useViewHeading();
  return (
    <Card role="group" aria-label={title}>
      <CardContent className="space-y-3 p-6">
        <h3 ref={heading} className="flex items-center gap-2 font-semibold">
          <Shield className="size-4 shrink-0 text-brand-corporate" aria-hidden="true" />
          {title}
        </h3>
        <p className="text-sm">{t('users.grantAdminBody', { name })}</p>
        <FormFooter
          submitLabel={t('users.grantAdminConfirm')}
          onSubmit={onConfirm}
          submitDisabled={busy}
          cancelLabel={t('users.cancel')}
          cancelDisabled={busy}
          onCancel={onCancel}
        />
      </CardContent>
    </Card>
  );
}
