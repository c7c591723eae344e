import { useEffect, useId, useRef, useState } from 'react';
import { ShieldAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { CancelButton } from '@/components/ui/cancel-button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { useCommandRun } from '@/ipc/useCommandRun';
import { focusInView } from '@/lib/focus-in-view';
import { focusElement, focusLost } from '@/lib/focus-return';
import { useViewFocus } from '@/lib/useViewFocus';
import { shownAddressOf } from '@/lib/identity';
import { typedAddressMatches } from '@/lib/identity';
import { isSelfAccount } from './account';
import { AccountConfirmFields } from '@/components/ui/account-confirm-fields';
import { resetUserPassword, setUserPassword } from './commands';
import { ResetPasswordResult, type ResetOutcome } from './ResetPasswordResult';
import type { UserDto } from './types';
import { useOwnEmail } from './useOwnEmail';

export interface ResetPasswordPanelProps {
  user: UserDto;
  onClose: () => void;
}

type Step = { kind: 'selfGate' } | { kind: 'chooseMethod' } | { kind: 'done'; outcome: ResetOutcome };

export const passwordsMatch = (first: string, second: string) => first !== '' && first === second;

const gatePrompts = { email: 'users.resetSelfTypeEmail', identifier: 'users.resetSelfTypeIdentifier' };

export function ResetPasswordPanel({ user, onClose }: ResetPasswordPanelProps) {
  const ownEmail = useOwnEmail();
  const [step, setStep] = useState<Step>(() => ({ kind: isSelfAccount(user, ownEmail) ? 'selfGate' : 'chooseMethod' }));
  const address = shownAddressOf(user);
  // The panel is a view of its own: the focus goes into it as it opens (to the gate's field, or the
  // step's heading), on to the next step's heading as a step goes with the control that ended it,
  // and back to the Reset password that opened it as it closes.
  const panel = useRef<HTMLDivElement>(null);
  const stepHeading = () => panel.current?.querySelector('h2');
  useViewFocus(stepHeading);
  useEffect(() => {
    if (focusLost()) focusElement(stepHeading());
  }, [step.kind]);

  return (
    <div ref={panel}>
      {step.kind === 'done' ? (
        <ResetPasswordResult address={address} outcome={step.outcome} onClose={onClose} />
      ) : step.kind === 'selfGate' ? (
        <SelfGate user={user} onContinue={() => setStep({ kind: 'chooseMethod' })} onCancel={onClose} />
      ) : (
        <ChooseMethod user={user} onDone={(outcome) => setStep({ kind: 'done', outcome })} onCancel={onClose} />
      )}
    </div>
  );
}

function SelfGate({ user, onContinue, onCancel }: { user: UserDto; onContinue: () => void; onCancel: () => void }) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const opens = typedAddressMatches(typed, user.email);
  return (
    <Card role="group" aria-label={t('users.resetPassword')} className="border-status-error">
      <CardContent className="space-y-4 p-6">
        <p className="flex items-start gap-2 text-sm font-medium text-status-error">
          <ShieldAlert className="mt-0.5 size-4 shrink-0" aria-hidden="true" />
          {t('users.resetSelfWarning')}
        </p>
        <AccountConfirmFields
          user={user}
          promptKeys={gatePrompts}
          value={typed}
          onChange={setTyped}
          onEnter={() => {
            if (opens) onContinue();
          }}
        />
        <FormFooter
          submitLabel={t('users.resetContinue')}
          onSubmit={onContinue}
          submitDisabled={!opens}
          cancelLabel={t('users.cancel')}
          onCancel={onCancel}
        />
      </CardContent>
    </Card>
  );
}

function ChooseMethod({
  user,
  onDone,
  onCancel,
}: {
  user: UserDto;
  onDone: (outcome: ResetOutcome) => void;
  onCancel: () => void;
}) {
  const { t } = useTranslation();
  const id = useId();
  const [manualShown, setManualShown] = useState(false);
  const [password, setPassword] = useState('');
  const [repeat, setRepeat] = useState('');
  const { busy, error, run: runCommand } = useCommandRun();
  const contactEmail = user.contactEmail.trim();
  const matching = passwordsMatch(password, repeat);

  const run = (action: () => Promise<ResetOutcome>) => runCommand(async () => onDone(await action()));

  const sendLink = () => run(async () => ({ via: 'email', result: await resetUserPassword(user.email) }));
  const savePassword = () => {
    if (!matching) return;
    void run(async () => {
      await setUserPassword(user.email, password);
      return { via: 'manual' };
    });
  };

  return (
    <Card role="group" aria-label={t('users.resetPassword')}>
      <CardContent className="space-y-4 p-6">
        <h2 className="text-base font-semibold">{t('users.resetChooseMethodHeading')}</h2>
        <div className="grid gap-4 lg:grid-cols-2">
          <section aria-labelledby={`${id}-email`} className="space-y-3 rounded-md border border-border p-4">
            <h3 id={`${id}-email`} className="font-medium">
              {t('users.resetMethodEmailTitle')}
            </h3>
            {contactEmail !== '' ? (
              <>
                <p className="text-sm">{t('users.resetMethodEmailBody', { email: contactEmail })}</p>
                <Button type="button" disabled={busy} onClick={() => void sendLink()}>
                  {t('users.resetMethodEmailSend')}
                </Button>
              </>
            ) : (
              <p className="text-sm text-muted-foreground">{t('users.resetMethodEmailUnavailable')}</p>
            )}
          </section>
          <section aria-labelledby={`${id}-manual`} className="space-y-3 rounded-md border border-border p-4">
            <h3 id={`${id}-manual`} className="font-medium">
              {t('users.resetMethodManualTitle')}
            </h3>
            <p className="text-sm">{t('users.resetMethodManualBody')}</p>
            {!manualShown ? (
              <Button type="button" variant="outline" disabled={busy} onClick={() => setManualShown(true)}>
                {t('users.resetMethodManualReveal')}
              </Button>
            ) : (
              <form
                className="space-y-3"
                onSubmit={(event) => {
                  event.preventDefault();
                  savePassword();
                }}
              >
                <FormField id={`${id}-new`} label={t('users.newPasswordLabel')}>
                  <Input
                    id={`${id}-new`}
                    type="password"
                    autoComplete="new-password"
                    ref={focusInView}
                    value={password}
                    onChange={(event) => setPassword(event.target.value)}
                  />
                </FormField>
                <FormField id={`${id}-repeat`} label={t('users.repeatPasswordLabel')}>
                  <Input
                    id={`${id}-repeat`}
                    type="password"
                    autoComplete="new-password"
                    value={repeat}
                    onChange={(event) => setRepeat(event.target.value)}
                  />
                </FormField>
                {repeat !== '' && repeat !== password && <InlineError message={t('users.passwordMismatch')} />}
                <Button type="submit" disabled={busy || !matching}>
                  {t('users.resetMethodManualSave')}
                </Button>
              </form>
            )}
          </section>
        </div>
        {error !== null && <InlineError message={error} form="box" />}
        <CancelButton disabled={busy} onCancel={onCancel}>
          {t('users.cancel')}
        </CancelButton>
      </CardContent>
    </Card>
  );
}
