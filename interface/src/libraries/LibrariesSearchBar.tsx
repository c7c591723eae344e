import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Label } from '@/components/ui/label';
import { LIST_SEARCH_WIDTH, SearchInput } from '@/components/ui/search-input';
import { Select } from '@/components/ui/select';
import type { LibraryOrder, LibrarySearchMode } from './types';
import type { LibrarySearchDraft } from './useLibrariesView';

export interface LibrariesSearchBarProps {
  draft: LibrarySearchDraft;
  searching: boolean;
  orderBy: LibraryOrder | null;
  onOrder: (orderBy: LibraryOrder | null) => void;
}

/** The search by name or owner, run on Enter or the button, and the server's sort while no search is shown. */
export function LibrariesSearchBar({ draft, searching, orderBy, onOrder }: LibrariesSearchBarProps) {
  const { t } = useTranslation();
  const sortId = useId();
  return (
    <div className="flex flex-wrap items-center gap-2">
      <Select
        aria-label={t('libraries.search')}
        value={draft.mode}
        onChange={(event) => draft.setMode(event.target.value as LibrarySearchMode)}
      >
        <option value="name">{t('libraries.searchByName')}</option>
        <option value="owner">{t('libraries.searchByOwner')}</option>
      </Select>
      <SearchInput
        label={t(draft.mode === 'owner' ? 'libraries.searchPlaceholderOwner' : 'libraries.searchPlaceholderName')}
        boxClassName={LIST_SEARCH_WIDTH}
        value={draft.text}
        onChange={(event) => draft.setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') draft.submit();
        }}
      />
      <Button type="button" size="sm" onClick={draft.submit}>
        {t('libraries.search')}
      </Button>
      {searching && (
        <Button type="button" size="sm" variant="ghost" onClick={draft.clear}>
          {t('libraries.clearSearch')}
        </Button>
      )}
      <div className="ml-auto flex items-center gap-2 text-sm">
        {searching ? (
          <span className="text-muted-foreground">{t('libraries.sortNotInSearch')}</span>
        ) : (
          <>
            <Label htmlFor={sortId}>{t('libraries.sortBy')}</Label>
            <Select
              id={sortId}
              value={orderBy ?? ''}
              onChange={(event) => onOrder((event.target.value || null) as LibraryOrder | null)}
            >
              <option value="">{t('libraries.sortNone')}</option>
              <option value="size">{t('libraries.sortSize')}</option>
              <option value="file_count">{t('libraries.sortFileCount')}</option>
            </Select>
          </>
        )}
      </div>
    </div>
  );
}
