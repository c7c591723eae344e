import { useId, useState } from 'react';
import { Pencil } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionForm } from '@/components/ui/action-form';
import { FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { useCommandRun } from '@/ipc/useCommandRun';
import { focusInView } from '@/lib/focus-in-view';
import { renameLibrary } from './commands';
import type { LibraryDto } from './types';

export interface RenameLibraryFormProps {
  library: LibraryDto;
  onDone: (updated: LibraryDto) => void;
  onCancel: () => void;
}

export function RenameLibraryForm({ library, onDone, onCancel }: RenameLibraryFormProps) {
  const { t } = useTranslation();
  const command = useCommandRun();
  const ids = useId();
  const [name, setName] = useState(library.name);

  const rename = async () => {
    // Sent as typed: the command trims it, so an added blank counts as a change here.
    onDone(await renameLibrary(library.id, name));
  };

  return (
    <ActionForm
      command={command}
      title={t('libraries.renameTitle')}
      icon={Pencil}
      cancelLabel={t('libraries.cancel')}
      submitLabel={t('libraries.save')}
      ready={name.trim() !== '' && name !== library.name}
      submitOnEnter
      action={rename}
      onCancel={onCancel}
    >
      <FormField id={`${ids}-name`} label={t('libraries.newName')}>
        <Input
          id={`${ids}-name`}
          autoComplete="off"
          ref={focusInView}
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
      </FormField>
    </ActionForm>
  );
}
