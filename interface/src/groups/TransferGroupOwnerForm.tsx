import { useId, useState, type FormEvent } from 'react';
import { Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card, CardContent } from '@/components/ui/card';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { Label } from '@/components/ui/label';
import { errorMessage } from '@/ipc/errors';
import { transferGroupOwner } from './commands';
import type { GroupDto } from './types';

export interface TransferGroupOwnerFormProps {
  group: { id: number };
  onDone: (updated: GroupDto) => void;
  onCancel: () => void;
}

export function TransferGroupOwnerForm({ group, onDone, onCancel }: TransferGroupOwnerFormProps) {
  const { t } = useTranslation();
  const ids = useId();
  const [newOwner, setNewOwner] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const title = t('groups.transferTitle');

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setError(null);
    try {
      // The command checks and trims the address.
      const updated = await transferGroupOwner(group.id, newOwner);
      onDone(updated);
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Card>
      <CardContent className="pt-6">
        <form aria-label={title} className="space-y-4" onSubmit={submit}>
          <h3 className="flex items-center gap-2 font-medium">
            <Users className="size-4" aria-hidden="true" />
            {title}
          </h3>
          <div className="space-y-2">
            <Label htmlFor={`${ids}-owner`}>{t('groups.newOwnerEmail')}</Label>
            <Input
              id={`${ids}-owner`}
              autoComplete="off"
              autoFocus
              aria-describedby={`${ids}-hint`}
              value={newOwner}
              onChange={(event) => setNewOwner(event.target.value)}
            />
            <p id={`${ids}-hint`} className="text-xs text-muted-foreground">
              {t('groups.transferHint')}
            </p>
          </div>
          {error !== null && <InlineError message={error} />}
          <div className="flex gap-2">
            <Button type="submit" disabled={busy || newOwner.trim() === ''}>
              {t('groups.transfer')}
            </Button>
            <Button type="button" variant="ghost" disabled={busy} onClick={onCancel}>
              {t('groups.cancel')}
            </Button>
          </div>
        </form>
      </CardContent>
    </Card>
  );
}
