import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { LoadingStatus } from '@/components/ui/loading-status';
import { SearchInput } from '@/components/ui/search-input';
import type { PagedRows } from '@/ipc/usePagedSearch';

export interface PickerFrameProps {
  searchLabel: string;
  query: string;
  onQueryChange: (query: string) => void;
  list: Pick<PagedRows<unknown>, 'loading' | 'error'>;
  /** One placeholder row, drawn three times while loading. */
  placeholder: ReactNode;
  /** The rows to show; none shown means "No match." */
  children: ReactNode[];
  canLoadMore: boolean;
  onLoadMore: () => void;
}

/** What both bulk pickers share: the search, the scrolling list with its states, and "Load more". */
export function PickerFrame({
  searchLabel,
  query,
  onQueryChange,
  list,
  placeholder,
  children,
  canLoadMore,
  onLoadMore,
}: PickerFrameProps) {
  const { t } = useTranslation();
  const body = () => {
    if (list.loading) {
      return (
        <LoadingStatus label={t('bulk.loading')} className="space-y-1">
          {[0, 1, 2].map((index) => (
            <div key={index} className="flex items-center gap-3 px-3 py-2">
              {placeholder}
            </div>
          ))}
        </LoadingStatus>
      );
    }
    if (list.error === null && children.length === 0) {
      return <p className="px-3 py-2 text-sm text-muted-foreground">{t('bulk.pickerNoMatch')}</p>;
    }
    return (
      <ul aria-label={searchLabel} className="space-y-0.5">
        {children}
      </ul>
    );
  };
  return (
    <div className="space-y-3">
      <SearchInput label={searchLabel} value={query} onChange={(event) => onQueryChange(event.target.value)} />
      {list.error !== null && <InlineError form="box" message={list.error} />}
      <div className="max-h-72 overflow-y-auto rounded-md border border-border p-1">{body()}</div>
      {canLoadMore && (
        <Button type="button" variant="ghost" size="sm" onClick={onLoadMore}>
          {t('bulk.pickerLoadMore')}
        </Button>
      )}
    </div>
  );
}
