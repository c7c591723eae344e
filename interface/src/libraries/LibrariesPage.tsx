import { useEffect, useId, useState } from 'react';
import { Library, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { EmptyList } from '@/components/ui/empty-list';
import { InlineError } from '@/components/ui/inline-error';
import { PageTitle } from '@/components/ui/page-title';
import { Pager } from '@/components/ui/pager';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import { SearchInput } from '@/components/ui/search-input';
import { Select } from '@/components/ui/select';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { restoreLibrary } from './commands';
import { EmptyTrashPanel } from './EmptyTrashPanel';
import { LibrariesTable } from './LibrariesTable';
import { LibraryDetail } from './LibraryDetail';
import { PurgeLibraryPanel } from './PurgeLibraryPanel';
import { useLibrariesStore } from './store';
import { TrashTable } from './TrashTable';
import type { LibraryDto, LibraryOrder, LibraryScope, LibrarySearchMode, TrashLibraryDto } from './types';

type View =
  | { kind: 'list' }
  | { kind: 'detail'; library: LibraryDto }
  | { kind: 'purge'; item: TrashLibraryDto }
  | { kind: 'emptyTrash' };

const refreshList = () => void useLibrariesStore.getState().refresh();

export function LibrariesPage() {
  const { t } = useTranslation();
  const ids = useId();
  const store = useLibrariesStore();
  const { scope, libraries, trash, page, hasNextPage, orderBy, search, loading, error } = store;
  const [view, setView] = useState<View>({ kind: 'list' });
  const [mode, setMode] = useState<LibrarySearchMode>(search?.mode ?? 'name');
  const [text, setText] = useState(search?.query ?? '');
  const [pendingRestore, setPendingRestore] = useState<string | null>(null);
  const [restoreError, setRestoreError] = useState<string | null>(null);

  useEffect(() => {
    // Coming back to the tab shows a stored search as it is; a page is read again.
    const current = useLibrariesStore.getState();
    if (current.search === null) void current.loadPage(current.page);
  }, []);

  const backToList = () => setView({ kind: 'list' });

  if (view.kind === 'detail') {
    return (
      <LibraryDetail
        library={view.library}
        onBack={backToList}
        onChanged={(library) => {
          setView({ kind: 'detail', library });
          refreshList();
        }}
        onDeleted={() => {
          backToList();
          refreshList();
        }}
      />
    );
  }
  if (view.kind === 'purge') {
    const { item } = view;
    return (
      <PurgeLibraryPanel
        item={item}
        onDone={() => {
          notify(t('feedback.libraryPurged', { name: item.name }));
          backToList();
          refreshList();
        }}
        onCancel={backToList}
      />
    );
  }
  if (view.kind === 'emptyTrash') {
    return (
      <EmptyTrashPanel
        onDone={() => {
          notify(t('feedback.trashEmptied'));
          backToList();
          refreshList();
        }}
        onCancel={backToList}
      />
    );
  }

  const inTrash = scope === 'trash';
  const searching = search !== null;
  const rows = inTrash ? trash.length : libraries.length;

  const switchScope = (next: LibraryScope) => {
    setRestoreError(null);
    void store.setScope(next);
  };
  const submitSearch = () => {
    const query = text.trim();
    void store.setSearch(query === '' ? null : { mode, query });
  };
  const clearSearch = () => {
    setText('');
    void store.setSearch(null);
  };
  const restore = async (item: TrashLibraryDto) => {
    setPendingRestore(item.id);
    setRestoreError(null);
    try {
      await restoreLibrary(item.id);
      await useLibrariesStore.getState().refresh();
      notify(t('feedback.libraryRestored', { name: item.name }));
    } catch (failure) {
      setRestoreError(errorMessage(failure));
    } finally {
      setPendingRestore(null);
    }
  };

  const emptyText = inTrash
    ? t('libraries.trashEmpty')
    : searching
      ? t('libraries.emptySearch', { query: search.query })
      : t('libraries.empty');

  return (
    <div className="space-y-4">
      <PageTitle
        icon={Library}
        variant="storage"
        title={t('libraries.heading')}
        note={
          searching && !loading && error === null ? t('libraries.matchCount', { count: libraries.length }) : undefined
        }
      >
        <div className="inline-flex rounded-md border border-border p-0.5">
          {(['active', 'trash'] as const).map((key) => (
            <Button
              key={key}
              type="button"
              size="sm"
              variant={scope === key ? 'default' : 'ghost'}
              aria-pressed={scope === key}
              onClick={() => switchScope(key)}
            >
              {t(key === 'active' ? 'libraries.scopeActive' : 'libraries.scopeTrash')}
            </Button>
          ))}
        </div>
      </PageTitle>

      {!inTrash && (
        <div className="flex flex-wrap items-center gap-2">
          <Select
            aria-label={t('libraries.search')}
            value={mode}
            onChange={(event) => setMode(event.target.value as LibrarySearchMode)}
          >
            <option value="name">{t('libraries.searchByName')}</option>
            <option value="owner">{t('libraries.searchByOwner')}</option>
          </Select>
          <SearchInput
            label={t(mode === 'owner' ? 'libraries.searchPlaceholderOwner' : 'libraries.searchPlaceholderName')}
            boxClassName="w-72"
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') submitSearch();
            }}
          />
          <Button type="button" size="sm" onClick={submitSearch}>
            {t('libraries.search')}
          </Button>
          {searching && (
            <Button type="button" size="sm" variant="ghost" onClick={clearSearch}>
              {t('libraries.clearSearch')}
            </Button>
          )}
          <div className="ml-auto flex items-center gap-2 text-sm">
            {searching ? (
              <span className="text-muted-foreground">{t('libraries.sortNotInSearch')}</span>
            ) : (
              <>
                <label htmlFor={`${ids}-sort`}>{t('libraries.sortBy')}</label>
                <Select
                  id={`${ids}-sort`}
                  value={orderBy ?? ''}
                  onChange={(event) => void store.setOrder((event.target.value || null) as LibraryOrder | null)}
                >
                  <option value="">{t('libraries.sortNone')}</option>
                  <option value="size">{t('libraries.sortSize')}</option>
                  <option value="file_count">{t('libraries.sortFileCount')}</option>
                </Select>
              </>
            )}
          </div>
        </div>
      )}

      {error !== null && <InlineError form="box" message={error} />}
      {restoreError !== null && <InlineError form="box" message={restoreError} />}
      {inTrash && (
        <div className="space-y-1 text-xs text-muted-foreground">
          <p>{t('libraries.trashScopeHint')}</p>
          <p>{t('libraries.trashNoSizeHint')}</p>
        </div>
      )}

      <Card>
        {loading ? (
          <PlaceholderRows label={t('libraries.loading')} />
        ) : error !== null ? null : rows === 0 ? (
          <EmptyList icon={Library}>{emptyText}</EmptyList>
        ) : inTrash ? (
          <TrashTable
            items={trash}
            pendingId={pendingRestore}
            onRestore={(item) => void restore(item)}
            onPurge={(item) => setView({ kind: 'purge', item })}
          />
        ) : (
          <LibrariesTable libraries={libraries} onOpen={(library) => setView({ kind: 'detail', library })} />
        )}
      </Card>

      {inTrash && !loading && error === null && trash.length > 0 && (
        <div className="flex justify-end">
          <Button type="button" variant="destructive" size="sm" onClick={() => setView({ kind: 'emptyTrash' })}>
            <Trash2 className="size-4" aria-hidden="true" />
            {t('libraries.emptyTrash')}
          </Button>
        </div>
      )}

      {searching ? (
        <p className="text-sm text-muted-foreground">{t('libraries.searchNotPaged')}</p>
      ) : (
        <Pager
          position={t('libraries.page', { page })}
          previousLabel={t('libraries.previous')}
          nextLabel={t('libraries.next')}
          hasPrevious={page > 1}
          hasNext={hasNextPage}
          busy={loading}
          onPrevious={() => void store.loadPage(page - 1)}
          onNext={() => void store.loadPage(page + 1)}
        />
      )}
    </div>
  );
}
