import { FolderOpen } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { NasEntryTable } from './NasEntryTable';
import { NasPaging } from './NasPaging';
import type { NasBrowserState } from './useNasBrowser';
import type { NasRowActions } from './useNasRowActions';

export interface NasListingProps {
  view: NasBrowserState;
  actions: NasRowActions;
}

/** The folder's rows: placeholder rows while loading, why it is empty, else the table; then its pager. */
export function NasListing({ view, actions }: NasListingProps) {
  const { t } = useTranslation();
  const { entries } = view;
  return (
    <>
      {view.loading && (
        <div role="status" aria-label={t('nas.loading')} className="space-y-2">
          {[0, 1, 2].map((row) => (
            <div key={row} className="h-7 animate-pulse rounded bg-muted" />
          ))}
        </div>
      )}
      {!view.loading && view.error === null && entries.length === 0 && (
        <p className="flex items-center gap-2 py-6 text-sm text-muted-foreground">
          <FolderOpen aria-hidden="true" className="size-5" />
          {t('nas.empty')}
        </p>
      )}
      {entries.length > 0 && (
        <NasEntryTable
          entries={entries}
          selectedPaths={view.selection.paths}
          sortBy={view.sortBy}
          descending={view.descending}
          sizeSortable={view.folder !== ''}
          renameDraft={actions.renameDraft}
          onSort={view.sort}
          onRowClick={actions.clickRow}
          onOpen={actions.open}
          onContextMenu={actions.openRowMenu}
          onDragStart={actions.dragText}
          onDropText={actions.dropOnto}
          onRenameChange={actions.changeRename}
          onRenameDone={actions.finishRename}
        />
      )}
      {view.total > 0 && (
        <NasPaging
          total={view.total}
          page={view.page}
          pages={view.pages}
          disabled={view.loading || view.busy}
          onPrevious={view.previousPage}
          onNext={view.nextPage}
        />
      )}
    </>
  );
}
