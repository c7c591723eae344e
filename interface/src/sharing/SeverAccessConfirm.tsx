import { useRef } from 'react';
import { Unlink } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { FormFooter } from '@/components/ui/form-footer';
import { Card } from '@/components/ui/card';
import { useEscapeCloses } from '@/components/ui/escape-closes';
import { useViewHeading } from '@/lib/useViewFocus';
import { accessSeverConfirmKey, type SeverAction } from './access';

export interface SeverAccessConfirmProps {
  action: SeverAction;
  libraryName: string;
  busy: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function SeverAccessConfirm({ action, libraryName, busy, onConfirm, onCancel }: SeverAccessConfirmProps) {
  const { t } = useTranslation();
  const card = useRef<HTMLDivElement>(null);
  // The focus goes to the title when the confirmation takes the panel's place, and back to the
  // Sever that opened it (or the row now in its row's place) when it closes.
  const heading = useViewHeading();
  useEscapeCloses(() => card.current, onCancel, !busy);
  const group = action.kind === 'leaveGroup' ? action.groupName : '';
  return (
    <Card ref={card} role="dialog" aria-label={t('access.severTitle')} className="space-y-3 border-destructive p-6">
      <div className="flex items-center gap-2">
        <Unlink aria-hidden="true" className="size-5 text-status-error" />
        <h3 ref={heading} className="text-base font-medium text-status-error">
          {t('access.severTitle')}
        </h3>
      </div>
      <p className="font-medium">{libraryName}</p>
      <p className="text-sm">{t(accessSeverConfirmKey(action), { group })}</p>
      <FormFooter
        submitLabel={t('access.confirmYes')}
        submitVariant="destructive"
        submitDisabled={busy}
        onSubmit={onConfirm}
        cancelLabel={t('access.cancel')}
        cancelDisabled={busy}
        onCancel={onCancel}
      />
    </Card>
  );
}
