import { Library } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { PageTitle } from '@/components/ui/page-title';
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
      <div className="inline-flex rounded-md border border-border p-0.5">
        {(['active', 'trash'] as const).map((key) => (
          <Button
            key={key}
            type="button"
            size="sm"
            variant={scope === key ? 'default' : 'ghost'}
            aria-pressed={scope === key}
            onClick={() => onScope(key)}
          >
            {t(key === 'active' ? 'libraries.scopeActive' : 'libraries.scopeTrash')}
          </Button>
        ))}
      </div>
    </PageTitle>
  );
}
