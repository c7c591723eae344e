import { Shield } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card, CardContent } from '@/components/ui/card';

export interface GrantAdminConfirmProps {
  name: string;
  busy: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function GrantAdminConfirm({ name, busy, onConfirm, onCancel }: GrantAdminConfirmProps) {
  const { t } = useTranslation();
  const title = t('users.grantAdminTitle');
  return (
    <Card role="group" aria-label={title}>
      <CardContent className="space-y-3 p-5">
        <h3 className="flex items-center gap-2 font-semibold">
          <Shield className="size-4 shrink-0 text-brand-corporate" aria-hidden="true" />
          {title}
        </h3>
        <p className="text-sm">{t('users.grantAdminBody', { name })}</p>
        <div className="flex gap-2">
          <Button type="button" disabled={busy} onClick={onConfirm}>
            {t('users.grantAdminConfirm')}
          </Button>
          <Button type="button" variant="ghost" disabled={busy} onClick={onCancel}>
            {t('users.cancel')}
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
