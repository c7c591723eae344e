import { useId, useState, type FormEvent } from 'react';
import { KeyRound, Server, ShieldCheck } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { CodeField, codeEntered } from '@/components/ui/code-field';
import { FormCard } from '@/components/ui/form-card';
import { FormField } from '@/components/ui/form-field';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { useCommandRead } from '@/ipc/useCommandRead';
import { focusInView } from '@/lib/focus-in-view';
import { controlNamedIn } from '@/lib/focus-return';
import { listProfiles } from './commands';
import { useSessionStore } from './store';
import type { Profile } from './types';

/** The password step, then the one-time-code step when the server asks for one. */
export function SignInForm() {
  const { t } = useTranslation();
  const phase = useSessionStore((state) => state.phase);
  const submitPassword = useSessionStore((state) => state.submitPassword);
  const submitOtp = useSessionStore((state) => state.submitOtp);
  const reset = useSessionStore((state) => state.reset);
  const id = useId();
  const [value, setValue] = useState('');
  const [busy, setBusy] = useState(false);

  const signingIn = phase.kind === 'needsCredentials' || phase.kind === 'needsOtp';
  const profile = useProfile(signingIn ? phase.profileId : null);
  if (!signingIn) return null;
  // Cancelled, the form gives way to the connections, drawn afresh: the focus goes back to the
  // Connect of the connection it signed in to, once the list shows it.
  const backToConnect = () => controlNamedIn('profile', phase.profileId, t('profiles.connect'));

  const otpStep = phase.kind === 'needsOtp';
  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    setBusy(true);
    try {
      await (otpStep ? submitOtp(value) : submitPassword(value));
    } finally {
      // Neither the password nor the code stays on screen, whatever the outcome.
      setValue('');
      setBusy(false);
    }
  };

  const title = t(otpStep ? 'session.verify' : 'session.signIn');
  const fieldId = `${id}-secret`;

  return (
    <FormCard icon={otpStep ? ShieldCheck : KeyRound} heading="h1" title={title} returnTo={backToConnect}>
      {profile && <ProfileBox profile={profile} />}
      <form className="space-y-4" onSubmit={(event) => void submit(event)}>
        {otpStep ? (
          <CodeField
            key="otp"
            id={fieldId}
            label={t('session.otp')}
            hint={t('session.otpHint')}
            required
            value={value}
            onChange={setValue}
            error={phase.error}
          />
        ) : (
          <FormField key="password" id={fieldId} label={t('session.password')}>
            <Input
              id={fieldId}
              type="password"
              required
              ref={focusInView}
              value={value}
              onChange={(event) => setValue(event.target.value)}
            />
          </FormField>
        )}
        {!otpStep && phase.error !== undefined && <InlineError message={phase.error} />}
        <FormFooter
          submitLabel={title}
          submitDisabled={busy || (otpStep && !codeEntered(value))}
          cancelLabel={t('profiles.cancel')}
          cancelVariant="outline"
          onCancel={reset}
        />
      </form>
    </FormCard>
  );
}

/** The profile being signed in to, for the heading box; none while unknown or on failure. */
function useProfile(profileId: string | null): Profile | null {
  // A failed list only leaves the box out: the form works without it.
  const { data: profiles } = useCommandRead(listProfiles, [profileId], {
    enabled: profileId !== null,
    blankOnChange: true,
  });
  return profiles?.find((profile) => profile.id === profileId) ?? null;
}

function ProfileBox({ profile }: { profile: Profile }) {
  return (
    <div className="flex items-start gap-3 rounded-md bg-muted px-3 py-2 text-sm">
      <Server aria-hidden="true" className="mt-0.5 size-4 shrink-0 text-muted-foreground" />
      <div className="min-w-0 space-y-0.5">
        <p className="truncate font-medium">{profile.name}</p>
        <p className="truncate font-mono text-xs text-muted-foreground" title={profile.baseUrl}>
          {profile.baseUrl}
        </p>
        <p className="truncate font-mono text-xs text-muted-foreground" title={profile.username}>
          {profile.username}
        </p>
      </div>
    </div>
  );
}
