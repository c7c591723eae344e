import { useId, useState } from 'react';
import { ArrowRightLeft } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionForm } from '@/components/ui/action-form';
import { Checkbox } from '@/components/ui/checkbox';
import { fieldHintId, FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { useCommandRun } from '@/ipc/useCommandRun';
import { focusInView } from '@/lib/focus-in-view';
import { transferLibrary } from './commands';
import type { LibraryDto } from './types';

export interface TransferLibraryFormProps {
  library: LibraryDto;
  /** With the returned record and whether the shares were kept. */
  onDone: (updated: LibraryDto, keptShares: boolean) => void;
  onCancel: () => void;
}

export function TransferLibraryForm({ library, onDone, onCancel }: TransferLibraryFormProps) {
  const { t } = useTranslation();
  const command = useCommandRun();
  const ids = useId();
  const [owner, setOwner] = useState('');
  const [keepShares, setKeepShares] = useState(false);

  const transfer = async () => {
    // The command checks and trims the address.
    onDone(await transferLibrary(library.id, owner, keepShares), keepShares);
  };

  return (
    <ActionForm
      command={command}
      title={t('libraries.transferTitle')}
      icon={ArrowRightLeft}
      cancelLabel={t('libraries.cancel')}
      submitLabel={t('libraries.transferAction')}
      ready={owner.trim() !== ''}
      submitOnEnter={false}
      action={transfer}
      onCancel={onCancel}
    >
      <FormField id={`${ids}-owner`} label={t('libraries.newOwner')} hint={t('libraries.newOwnerHint')}>
        <Input
          id={`${ids}-owner`}
          autoComplete="off"
          ref={focusInView}
          placeholder={t('libraries.newOwnerPlaceholder')}
          aria-describedby={fieldHintId(`${ids}-owner`)}
          value={owner}
          onChange={(event) => setOwner(event.target.value)}
        />
      </FormField>
      <div className="space-y-1 rounded-md bg-muted/60 p-3">
        <Checkbox
          className="font-medium"
          checked={keepShares}
          onChange={(event) => setKeepShares(event.target.checked)}
        >
          {t('libraries.keepShares')}
        </Checkbox>
        <p className="text-xs text-muted-foreground">{t('libraries.keepSharesHint')}</p>
      </div>
    </ActionForm>
  );
}
