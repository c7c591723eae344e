import { useId, useState } from 'react';
import { LoaderCircle } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { fieldHintId, FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { NasOtpPrompt } from './NasOtpPrompt';
import { useNasStore } from './store';

/** Signs in to the NAS with the stored password, or a typed one where none is stored. */
export function NasSignInCard({ hasPassword }: { hasPassword: boolean }) {
  const { t } = useTranslation();
  const id = useId();
  const phase = useNasStore((state) => state.phase);
  const connect = useNasStore((state) => state.connect);
  const submitOtp = useNasStore((state) => state.submitOtp);
  const [password, setPassword] = useState('');

  if (phase.kind === 'needsOtp') {
    return (
      <Card>
        <CardContent className="pt-6">
          <NasOtpPrompt error={phase.error} onSubmit={(code) => void submitOtp(code)} />
        </CardContent>
      </Card>
    );
  }

  const connecting = phase.kind === 'connecting';
  const signIn = () => {
    void connect(password === '' ? null : password);
    setPassword('');
  };

  return (
    <Card>
      <CardContent className="space-y-4 pt-6">
        {!hasPassword && (
          <FormField id={id} label={t('nas.password')} hint={t('nas.passwordMissingHint')}>
            <Input
              id={id}
              type="password"
              autoComplete="off"
              className="max-w-sm"
              value={password}
              aria-describedby={fieldHintId(id)}
              onChange={(event) => setPassword(event.target.value)}
            />
          </FormField>
        )}
        <div className="flex items-center gap-3">
          <Button type="button" disabled={connecting || (!hasPassword && password.trim() === '')} onClick={signIn}>
            {t(connecting ? 'nas.connecting' : 'nas.connect')}
          </Button>
          {connecting && <LoaderCircle aria-hidden="true" className="size-4 animate-spin text-muted-foreground" />}
        </div>
        {phase.kind === 'error' && <InlineError message={phase.message} />}
      </CardContent>
    </Card>
  );
}
