import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Input } from '@/components/ui/input';

export interface NasNewFolderRowProps {
  /** Gets the trimmed name; a blank one closes the row without creating anything. */
  onCreate: (name: string) => void;
  onClose: () => void;
}

/** The draft of a new folder's name. */
export function NasNewFolderRow({ onCreate, onClose }: NasNewFolderRowProps) {
  const { t } = useTranslation();
  const [name, setName] = useState('');

  const create = () => {
    onClose();
    const trimmed = name.trim();
    if (trimmed !== '') onCreate(trimmed);
  };

  return (
    <div className="flex gap-2">
      <Input
        autoFocus
        aria-label={t('nas.newFolderName')}
        placeholder={t('nas.newFolderName')}
        className="max-w-sm"
        value={name}
        onChange={(event) => setName(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') create();
          else if (event.key === 'Escape') onClose();
        }}
      />
      <Button type="button" size="sm" onClick={create}>
        {t('nas.create')}
      </Button>
      <Button type="button" size="sm" variant="ghost" onClick={onClose}>
        {t('nas.cancel')}
      </Button>
    </div>
  );
}
