import { useState, type ReactNode } from 'react';
import { CircleCheck, KeyRound, Mail } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import type { ResetPasswordResultDto } from './types';

export type ResetOutcome = { via: 'manual' } | { via: 'email'; result: ResetPasswordResultDto };

export interface ResetPasswordResultProps {
  address: string;
  outcome: ResetOutcome;
  onClose: () => void;
}

function ResultCard({
  icon,
  title,
  address,
  children,
  onClose,
  extraButton,
}: {
  icon: ReactNode;
  title: string;
  address: string;
  children: ReactNode;
  onClose: () => void;
  extraButton?: ReactNode;
}) {
  const { t } = useTranslation();
  return (
    <Card role="group" aria-label={title}>
      <CardContent className="space-y-4 p-6">
        <h2 className="flex items-center gap-2 text-base font-semibold">
          {icon}
          {title}
        </h2>
        <p className="break-all font-mono text-sm">{address}</p>
        {children}
        <div className="flex gap-2">
          {extraButton}
          <Button type="button" variant="outline" onClick={onClose}>
            {t('users.close')}
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}

/** The generated password, shown this once; it lives only in this component's props. */
function NewPassword({ address, password, onClose }: { address: string; password: string; onClose: () => void }) {
  const { t } = useTranslation();
  const [copy, setCopy] = useState<'idle' | 'copied' | 'failed'>('idle');
  const copyPassword = async () => {
    try {
      await navigator.clipboard.writeText(password);
      setCopy('copied');
    } catch {
      setCopy('failed');
    }
  };
  return (
    <ResultCard
      icon={<KeyRound className="size-4 shrink-0 text-brand-corporate" aria-hidden="true" />}
      title={t('users.resetTitle')}
      address={address}
      onClose={onClose}
      extraButton={
        <Button type="button" onClick={() => void copyPassword()}>
          {t(copy === 'copied' ? 'users.copied' : 'users.copy')}
        </Button>
      }
    >
      <div
        aria-label={t('users.resetTitle')}
        className="select-all break-all rounded-md border border-border bg-muted px-4 py-3 font-mono text-xl"
      >
        {password}
      </div>
      <div className="space-y-1 text-sm text-status-error">
        <p>{t('users.resetWarning')}</p>
        <p>{t('users.resetEmailFallbackNotice')}</p>
      </div>
      {copy === 'failed' && <InlineError message={t('users.copyFailed')} />}
    </ResultCard>
  );
}

export function ResetPasswordResult({ address, outcome, onClose }: ResetPasswordResultProps) {
  const { t } = useTranslation();
  if (outcome.via === 'manual') {
    return (
      <ResultCard
        icon={<CircleCheck className="size-4 shrink-0 text-status-active" aria-hidden="true" />}
        title={t('users.resetManualDoneTitle')}
        address={address}
        onClose={onClose}
      >
        <p className="text-sm">{t('users.resetManualDoneBody')}</p>
      </ResultCard>
    );
  }
  if (outcome.result.kind === 'emailedLink') {
    return (
      <ResultCard
        icon={<Mail className="size-4 shrink-0 text-status-active" aria-hidden="true" />}
        title={t('users.resetEmailedTitle')}
        address={address}
        onClose={onClose}
      >
        <p className="text-sm">{t('users.resetEmailedBody')}</p>
        <p className="text-sm text-muted-foreground">{outcome.result.tip}</p>
      </ResultCard>
    );
  }
  return <NewPassword address={address} password={outcome.result.password} onClose={onClose} />;
}
