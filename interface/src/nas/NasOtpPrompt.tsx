import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { CodeField, codeEntered } from '@/components/ui/code-field';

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
    <CodeField
      id={id}
      label={t('nas.otp')}
      hint={t('nas.otpHint')}
      value={code}
      onChange={setCode}
      error={error}
      action={
        <Button type="button" disabled={!codeEntered(code)} onClick={submit}>
          {t('nas.submitOtp')}
        </Button>
      }
    />
  );
}
