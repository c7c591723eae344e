import { useId, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { Checkbox } from '@/components/ui/checkbox';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
import { useViewHeading } from '@/lib/useViewFocus';
import { createUser, updateUser } from './commands';
import { GrantAdminConfirm } from './GrantAdminConfirm';
import { quotaPatchForCreate, quotaPatchForEdit, quotaTextOf, type QuotaPatchResult } from './quota';
import type { UserDto } from './types';

export interface UserFormProps {
  /** The account to edit; without one the form creates an account. */
  initial: UserDto | null;
  onDone: () => void;
  onCancel: () => void;
}

export function UserForm({ initial, onDone, onCancel }: UserFormProps) {
  const { t } = useTranslation();
  const id = useId();
  const editing = initial !== null;
  const initialQuota = quotaTextOf(initial?.quotaTotal ?? null);
  const [email, setEmail] = useState(initial?.email ?? '');
  const [password, setPassword] = useState('');
  const [name, setName] = useState(initial?.name ?? '');
  const [quota, setQuota] = useState(initialQuota);
  const [isStaff, setIsStaff] = useState(false);
  const [confirmingAdmin, setConfirmingAdmin] = useState(false);
  const command = useCommandRun();
  const [invalidQuota, setInvalidQuota] = useState(false);
  const saving = command.busy;
  const error = invalidQuota ? t('users.invalidQuotaMb') : command.error;
  // The focus goes into the form as it opens, and back to the New user or Edit that opened it as it
  // closes, saved or cancelled.
  const heading = useViewHeading();

  // A quota that cannot be read is refused here, before anything is sent.
  const saveWith = async <Patch,>(quotaPatch: QuotaPatchResult<Patch>, send: (patch: Patch) => Promise<void>) => {
    command.clearError();
    setInvalidQuota(!quotaPatch.valid);
    if (!quotaPatch.valid) return;
    await command.run(async () => {
      await send(quotaPatch.patch);
      onDone();
    });
  };

  const save = () =>
    initial !== null
      ? saveWith(quotaPatchForEdit(quota, initialQuota), async (patch) => {
          await updateUser(initial.email, { name, ...patch });
          notify(t('feedback.saved'));
        })
      : saveWith(quotaPatchForCreate(quota), async (patch) => {
          await createUser({ email, password, ...(name !== '' && { name }), isStaff, ...patch });
          notify(t('feedback.userCreated', { name: email }));
        });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!editing && isStaff) setConfirmingAdmin(true);
    else void save();
  };

  if (confirmingAdmin) {
    return (
      <GrantAdminConfirm
        name={name !== '' ? name : email}
        busy={saving}
        onConfirm={() => {
          setConfirmingAdmin(false);
          void save();
        }}
        onCancel={() => setConfirmingAdmin(false)}
      />
    );
  }

  const title = t(editing ? 'users.editTitle' : 'users.createTitle');
  return (
    <Card>
      <CardContent className="p-6">
        <form aria-label={title} className="space-y-4" onSubmit={submit}>
          <h2 ref={heading} className="text-base font-semibold">
            {title}
          </h2>
          <div className="grid gap-4 sm:grid-cols-2">
            <FormField id={`${id}-email`} label={t(editing ? 'users.loginIdentifier' : 'users.email')}>
              <Input
                id={`${id}-email`}
                autoComplete="off"
                required
                disabled={editing}
                value={email}
                onChange={(event) => setEmail(event.target.value)}
              />
            </FormField>
            {!editing && (
              <FormField id={`${id}-password`} label={t('users.password')}>
                <Input
                  id={`${id}-password`}
                  type="password"
                  autoComplete="new-password"
                  required
                  value={password}
                  onChange={(event) => setPassword(event.target.value)}
                />
              </FormField>
            )}
            <FormField id={`${id}-name`} label={t('users.name')}>
              <Input
                id={`${id}-name`}
                autoComplete="off"
                value={name}
                onChange={(event) => setName(event.target.value)}
              />
            </FormField>
            <FormField id={`${id}-quota`} label={t('users.quotaMb')}>
              <Input
                id={`${id}-quota`}
                inputMode="numeric"
                autoComplete="off"
                value={quota}
                onChange={(event) => setQuota(event.target.value)}
              />
            </FormField>
          </div>
          {!editing && (
            <div className="space-y-1">
              <Checkbox
                className="font-medium"
                aria-describedby={`${id}-admin-hint`}
                checked={isStaff}
                onChange={(event) => setIsStaff(event.target.checked)}
              >
                {t('users.createAsAdmin')}
              </Checkbox>
              <p id={`${id}-admin-hint`} className="pl-6 text-xs text-muted-foreground">
                {t('users.createAsAdminHint')}
              </p>
            </div>
          )}
          {error !== null && <InlineError message={error} form="box" />}
          <FormFooter
            submitLabel={t('users.save')}
            submitDisabled={saving}
            cancelLabel={t('users.cancel')}
            onCancel={onCancel}
          />
        </form>
      </CardContent>
    </Card>
  );
}
