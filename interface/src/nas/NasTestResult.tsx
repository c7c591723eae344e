import { CircleCheck, CircleX, LoaderCircle } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { NasOtpPrompt } from './NasOtpPrompt';
import { useNasStore } from './store';

/** What the settings test came to, under the form; a two-step code is asked for here. */
export function NasTestResult() {
  const { t } = useTranslation();
  const testPhase = useNasStore((state) => state.testPhase);
  const submitOtp = useNasStore((state) => state.submitOtp);

  switch (testPhase.kind) {
    case 'idle':
      return null;
    case 'running':
      return (
        <p role="status" className="flex items-center gap-2 text-sm text-muted-foreground">
          <LoaderCircle aria-hidden="true" className="size-4 animate-spin" />
          {t('nas.testing')}
        </p>
      );
    case 'ok':
      return (
        <p role="status" className="flex items-center gap-2 text-sm text-status-active">
          <CircleCheck aria-hidden="true" className="size-4 shrink-0" />
          {t('nas.testOk')}
        </p>
      );
    case 'failed':
      return (
        <p role="alert" className="flex items-center gap-2 text-sm text-status-error">
          <CircleX aria-hidden="true" className="size-4 shrink-0" />
          {testPhase.message}
        </p>
      );
    case 'needsOtp':
      return (
        <div className="rounded-md border border-border p-4">
          <NasOtpPrompt onSubmit={(code) => void submitOtp(code)} />
        </div>
      );
  }
}
