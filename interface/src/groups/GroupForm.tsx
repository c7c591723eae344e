import { useId, useState, type FormEvent } from 'react';
import { Pencil, UsersRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card, CardContent } from '@/components/ui/card';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { Label } from '@/components/ui/label';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { createGroup, renameGroup } from './commands';
import type { GroupDto } from './types';

export interface GroupFormProps {
  /** The group to rename, or null to create one. */
  group: GroupDto | null;
  onDone: () => void;
  onCancel: () => void;
}

export function GroupForm({ group, onDone, onCancel }: GroupFormProps) {
  const { t } = useTranslation();
  const ids = useId();
  const [name, setName] = useState(group?.name ?? '');
  const [owner, setOwner] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const creating = group === null;
  const title = creating ? t('groups.createTitle') : t('groups.renameTitle');
  const Icon = creating ? UsersRound : Pencil;
  const incomplete = name.trim() === '' || (creating && owner.trim() === '');

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setSaving(true);
    setError(null);
    try {
      // The commands trim and check the values; they are sent as typed.
      if (creating) {
        await createGroup({ name, owner });
        notify(t('feedback.groupCreated', { name }));
      } else {
        await renameGroup(group.id, name);
        notify(t('feedback.renamed', { name }));
      }
      onDone();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Card>
      <CardContent className="pt-6">
        <form aria-label={title} className="space-y-4" onSubmit={submit}>
          <h3 className="flex items-center gap-2 font-medium">
            <Icon className="size-4" aria-hidden="true" />
            {title}
          </h3>
          <div className="space-y-2">
            <Label htmlFor={`${ids}-name`}>{t('groups.groupName')}</Label>
            <Input id={`${ids}-name`} value={name} autoFocus onChange={(event) => setName(event.target.value)} />
          </div>
          {creating && (
            <div className="space-y-2">
              <Label htmlFor={`${ids}-owner`}>{t('groups.ownerEmail')}</Label>
              <Input
                id={`${ids}-owner`}
                type="text"
                autoComplete="off"
                value={owner}
                onChange={(event) => setOwner(event.target.value)}
              />
            </div>
          )}
          {error !== null && <InlineError message={error} />}
          <div className="flex gap-2">
            <Button type="submit" disabled={saving || incomplete}>
              {t('groups.save')}
            </Button>
            <Button type="button" variant="ghost" disabled={saving} onClick={onCancel}>
              {t('groups.cancel')}
            </Button>
          </div>
        </form>
      </CardContent>
    </Card>
  );
}
