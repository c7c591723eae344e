import { Library } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { PageTitle } from '@/components/ui/page-title';
import { SegmentedSwitch } from '@/components/ui/segmented-switch';
import type { LibraryScope } from './types';

export interface LibrariesListHeaderProps {
  scope: LibraryScope;
  /** The number of search hits, while a search is shown. */
  matchCount: number | null;
  onScope: (scope: LibraryScope) => void;
}

export function LibrariesListHeader({ scope, matchCount, onScope }: LibrariesListHeaderProps) {
  const { t } = useTranslation();
  return (
    <PageTitle
      icon={Library}
      variant="storage"
      title={t('libraries.heading')}
      note={matchCount !== null ? t('libraries.matchCount', { count: matchCount }) : undefined}
    >
      <SegmentedSwitch
        label={t('libraries.heading')}
        options={[
          { value: 'active', label: t('libraries.scopeActive') },
          { value: 'trash', label: t('libraries.scopeTrash') },
        ]}
        value={scope}
        onChange={onScope}
      />
    </PageTitle>
  );
}
