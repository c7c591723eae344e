import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { Label } from '@/components/ui/label';

export interface NasOtpPromptProps {
  /** Gets the code as typed; the field is emptied at once, so no code stays on screen. */
  onSubmit: (code: string) => void;
  error?: string;
}

/** The two-step code box, for the sign-in card and for the settings test. */
export function NasOtpPrompt({ onSubmit, error }: NasOtpPromptProps) {
  const { t } = useTranslation();
  const id = useId();
  const [code, setCode] = useState('');

  const submit = () => {
    onSubmit(code);
    setCode('');
  };

  return (
    <div className="space-y-2">
      <Label htmlFor={id}>{t('nas.otp')}</Label>
      <div className="flex gap-2">
        <Input
          id={id}
          autoFocus
          inputMode="numeric"
          autoComplete="one-time-code"
          className="max-w-48 font-mono"
          value={code}
          aria-describedby={`${id}-hint`}
          onChange={(event) => setCode(event.target.value)}
        />
        <Button type="button" disabled={code.trim() === ''} onClick={submit}>
          {t('nas.submitOtp')}
        </Button>
      </div>
      {error !== undefined && <InlineError message={error} />}
      <p id={`${id}-hint`} className="text-xs text-muted-foreground">
        {t('nas.otpHint')}
      </p>
    </div>
  );
}
