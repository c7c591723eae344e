import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { fieldHintId, FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';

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
    <FormField id={id} label={t('nas.otp')} hint={t('nas.otpHint')}>
      <div className="flex gap-2">
        <Input
          id={id}
          autoFocus
          inputMode="numeric"
          autoComplete="one-time-code"
          className="max-w-48 font-mono"
          value={code}
          aria-describedby={fieldHintId(id)}
          onChange={(event) => setCode(event.target.value)}
        />
        <Button type="button" disabled={code.trim() === ''} onClick={submit}>
          {t('nas.submitOtp')}
        </Button>
      </div>
      {error !== undefined && <InlineError message={error} />}
    </FormField>
  );
}
