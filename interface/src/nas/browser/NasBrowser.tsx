import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { InlineError } from '@/components/ui/inline-error';
import { nasBrowserKeyHandler } from './keys';
import { NasBreadcrumbs } from './NasBreadcrumbs';
import { NasListing } from './NasListing';
import { NasNewFolderRow } from './NasNewFolderRow';
import { NasRowMenu } from './NasRowMenu';
import { NasToolbar } from './NasToolbar';
import { useNasBrowser } from './useNasBrowser';
import { useNasRowActions } from './useNasRowActions';

/** The file browser of the configured shared folder; it opens at the top, sorted by name. */
export function NasBrowser({ rootLabel }: { rootLabel: string | null }) {
  const { t } = useTranslation();
  const view = useNasBrowser();
  const actions = useNasRowActions(view);
  const onKeyDown = nasBrowserKeyHandler(view, actions);
  const { selectedEntries } = view;
  const { confirming, menu, menuEntry } = actions;
  const locked = view.loading || view.busy;

  return (
    <div tabIndex={0} className="space-y-3 outline-none" onKeyDown={onKeyDown} onClick={actions.closeMenu}>
      <NasBreadcrumbs
        path={view.currentFolder}
        rootLabel={rootLabel}
        disabled={locked}
        onNavigate={view.goTo}
        onDrop={actions.dropOnto}
      />
      <NasToolbar
        selected={selectedEntries}
        disabled={locked}
        onNewFolder={actions.startNewFolder}
        onUpload={actions.upload}
        onDownload={() => actions.download(selectedEntries[0]!)}
        onRename={() => actions.startRename(selectedEntries[0] ?? null)}
        onDelete={actions.openDeleteConfirmation}
        onRefresh={() => void view.refresh()}
      />
      {actions.creatingFolder && <NasNewFolderRow onClose={actions.closeNewFolder} onCreate={actions.createFolder} />}
      {confirming !== null && (
        <ConfirmPanel
          icon={Trash2}
          title={t('nas.deleteWarning', { count: confirming.paths.length })}
          confirmLabel={t('nas.deleteConfirm')}
          cancelLabel={t('nas.cancel')}
          busy={view.busy}
          onConfirm={() => actions.confirmDelete(confirming.paths)}
          onCancel={actions.cancelDelete}
        />
      )}
      {view.error !== null && <InlineError form="box" message={view.error} />}
      <NasListing view={view} actions={actions} />
      {menu !== null && (
        <NasRowMenu
          x={menu.x}
          y={menu.y}
          entry={menuEntry}
          multiple={selectedEntries.length > 1}
          onOpen={() => actions.open(menuEntry)}
          onDownload={() => menuEntry && actions.download(menuEntry)}
          onRename={() => actions.startRename(menuEntry)}
          onDelete={actions.openDeleteConfirmation}
          onClose={actions.closeMenu}
        />
      )}
    </div>
  );
}
