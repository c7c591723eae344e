import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { InlineError } from '@/components/ui/inline-error';
import { Pager } from '@/components/ui/pager';
import { notify } from '@/feedback/store';
import { EmptyTrashPanel } from './EmptyTrashPanel';
import { LibrariesListCard } from './LibrariesListCard';
import { LibrariesListHeader } from './LibrariesListHeader';
import { LibrariesSearchBar } from './LibrariesSearchBar';
import { LibraryDetail } from './LibraryDetail';
import { PurgeLibraryPanel } from './PurgeLibraryPanel';
import { useLibrariesStore } from './store';
import type { LibraryScope } from './types';
import { useLibrariesView } from './useLibrariesView';
import { useTrashRowActions } from './useTrashRowActions';

const refreshList = () => void useLibrariesStore.getState().refresh();

export function LibrariesPage() {
  const { t } = useTranslation();
  const { store, view, show, backToList, search: draft } = useLibrariesView();
  const { pendingId, restoreError, clearRestoreError, restore } = useTrashRowActions();
  const { scope, libraries, trash, page, hasNextPage, orderBy, search, loading, error } = store;

  if (view.kind === 'detail') {
    return (
      <LibraryDetail
        library={view.library}
        onBack={backToList}
        onChanged={(library) => {
          show({ kind: 'detail', library });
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
  const switchScope = (next: LibraryScope) => {
    clearRestoreError();
    void store.setScope(next);
  };

  return (
    <div className="space-y-4">
      <LibrariesListHeader
        scope={scope}
        matchCount={searching && !loading && error === null ? libraries.length : null}
        onScope={switchScope}
      />

      {!inTrash && (
        <LibrariesSearchBar
          draft={draft}
          searching={searching}
          orderBy={orderBy}
          onOrder={(next) => void store.setOrder(next)}
        />
      )}

      {error !== null && <InlineError form="box" message={error} />}
      {restoreError !== null && <InlineError form="box" message={restoreError} />}
      {inTrash && (
        <div className="space-y-1 text-xs text-muted-foreground">
          <p>{t('libraries.trashScopeHint')}</p>
          <p>{t('libraries.trashNoSizeHint')}</p>
        </div>
      )}

      <LibrariesListCard
        inTrash={inTrash}
        libraries={libraries}
        trash={trash}
        search={search}
        page={page}
        loading={loading}
        failed={error !== null}
        pendingRestoreId={pendingId}
        onOpen={(library) => show({ kind: 'detail', library })}
        onRestore={(item) => void restore(item)}
        onPurge={(item) => show({ kind: 'purge', item })}
      />

      {inTrash && !loading && error === null && trash.length > 0 && (
        <div className="flex justify-end">
          <Button type="button" variant="destructive" size="sm" onClick={() => show({ kind: 'emptyTrash' })}>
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
