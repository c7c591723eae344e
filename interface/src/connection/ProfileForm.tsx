import { useId, useState, type FormEvent } from 'react';
import { Pencil, Plus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { FormCard } from '@/components/ui/form-card';
import { FormField, fieldHintId } from '@/components/ui/form-field';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { useCommandRun } from '@/ipc/useCommandRun';
import { capacityBytes, capacityText } from './capacity';
import type { Profile, ProfileInput } from './types';

export interface ProfileFormProps {
  initial?: Profile;
  /** Saves the connection; rejects with the command's failure. */
  onSubmit: (input: ProfileInput) => Promise<unknown>;
  onCancel: () => void;
}

/** Adds or edits one connection; the address and names are checked by the native side. */
export function ProfileForm({ initial, onSubmit, onCancel }: ProfileFormProps) {
  const { t } = useTranslation();
  const id = useId();
  const [name, setName] = useState(initial?.name ?? '');
  const [baseUrl, setBaseUrl] = useState(initial?.baseUrl ?? '');
  const [username, setUsername] = useState(initial?.username ?? '');
  const [capacity, setCapacity] = useState(capacityText(initial?.diskCapacityBytes ?? null));
  const { busy, error, run } = useCommandRun();

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    return run(() => onSubmit({ name, baseUrl, username, diskCapacityBytes: capacityBytes(capacity) }));
  };

  const field = (suffix: string) => `${id}-${suffix}`;

  return (
    <FormCard
      icon={initial ? Pencil : Plus}
      heading="h1"
      title={t(initial ? 'profiles.editTitle' : 'profiles.addTitle')}
    >
      <form className="space-y-4" onSubmit={(event) => void submit(event)}>
        <RequiredField
          id={field('name')}
          label={t('profiles.name')}
          placeholder={t('profiles.namePlaceholder')}
          value={name}
          onChange={setName}
        />
        <RequiredField
          id={field('baseUrl')}
          label={t('profiles.baseUrl')}
          placeholder={t('profiles.baseUrlPlaceholder')}
          value={baseUrl}
          onChange={setBaseUrl}
        />
        <RequiredField
          id={field('username')}
          label={t('profiles.username')}
          placeholder={t('profiles.usernamePlaceholder')}
          value={username}
          onChange={setUsername}
        />
        <FormField id={field('capacity')} label={t('profiles.diskCapacity')} hint={t('profiles.diskCapacityHint')}>
          <Input
            id={field('capacity')}
            type="number"
            min={0}
            step="any"
            value={capacity}
            aria-describedby={fieldHintId(field('capacity'))}
            onChange={(event) => setCapacity(event.target.value)}
          />
        </FormField>
        {error !== null && <InlineError form="box" message={error} />}
        <FormFooter
          submitLabel={t('profiles.save')}
          submitDisabled={busy}
          cancelLabel={t('profiles.cancel')}
          cancelVariant="outline"
          onCancel={onCancel}
        />
      </form>
    </FormCard>
  );
}

interface RequiredFieldProps {
  id: string;
  label: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
}

function RequiredField({ id, label, placeholder, value, onChange }: RequiredFieldProps) {
  return (
    <FormField id={id} label={label}>
      <Input
        id={id}
        required
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
    </FormField>
  );
}
