import type { Key, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { PICK_ROW_GAP } from '@/components/ui/account-pick-row';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { LoadingStatus } from '@/components/ui/loading-status';
import { SearchInput } from '@/components/ui/search-input';
import { VirtualList } from '@/components/ui/virtual-list';
import type { PagedRows } from '@/ipc/usePagedSearch';

export interface PickerFrameProps<T> {
  searchLabel: string;
  query: string;
  onQueryChange: (query: string) => void;
  list: Pick<PagedRows<unknown>, 'loading' | 'error'>;
  /** One placeholder row, drawn three times while loading. */
  placeholder: ReactNode;
  /** The rows to offer; none means "No match." */
  rows: readonly T[];
  rowKey: (row: T) => Key;
  /** Every row's height in pixels: one line, its texts cut, so rows are never measured. */
  rowHeight: number;
  /** One row's content, inside its list item. */
  children: (row: T) => ReactNode;
  canLoadMore: boolean;
  onLoadMore: () => void;
}

const BOX = 'max-h-72 rounded-md border border-border p-1';

/** What both bulk pickers share: the search, the scrolling list with its states, and "Load more". */
export function PickerFrame<T>({
  searchLabel,
  query,
  onQueryChange,
  list,
  placeholder,
  rows,
  rowKey,
  rowHeight,
  children,
  canLoadMore,
  onLoadMore,
}: PickerFrameProps<T>) {
  const { t } = useTranslation();
  const body = () => {
    if (list.loading) {
      return (
        <div className={BOX}>
          <LoadingStatus label={t('bulk.loading')} className="space-y-1">
            {[0, 1, 2].map((index) => (
              <div key={index} className="flex items-center gap-3 px-3 py-2">
                {placeholder}
              </div>
            ))}
          </LoadingStatus>
        </div>
      );
    }
    if (rows.length === 0) {
      return (
        <div className={BOX}>
          {list.error === null && <p className="px-3 py-2 text-sm text-muted-foreground">{t('bulk.pickerNoMatch')}</p>}
        </div>
      );
    }
    return (
      <VirtualList
        items={rows}
        itemKey={rowKey}
        estimateSize={rowHeight + PICK_ROW_GAP.px}
        measured={false}
        label={searchLabel}
        boxClassName={BOX}
        itemClassName={PICK_ROW_GAP.itemClassName}
      >
        {children}
      </VirtualList>
    );
  };
  return (
    <div className="space-y-3">
      <SearchInput label={searchLabel} value={query} onChange={(event) => onQueryChange(event.target.value)} />
      {list.error !== null && <InlineError form="box" message={list.error} />}
      {body()}
      {canLoadMore && (
        <Button type="button" variant="ghost" size="sm" onClick={onLoadMore}>
          {t('bulk.pickerLoadMore')}
        </Button>
      )}
    </div>
  );
}
