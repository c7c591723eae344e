import { useState, type KeyboardEvent, type MouseEvent } from 'react';
import { FolderOpen, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { InlineError } from '@/components/ui/inline-error';
import type { NasEntryDto, NasListingDto, NasListQueryDto } from '../types';
import {
  createNasFolderAction,
  deleteNasEntriesAction,
  downloadNasFileAction,
  moveNasEntriesAction,
  renameNasEntryAction,
  uploadNasFilesAction,
} from './actions';
import { parentNasPath } from './breadcrumbs';
import { draggedNasPaths, droppedNasPaths } from './drag';
import { NasBreadcrumbs } from './NasBreadcrumbs';
import { NasEntryTable } from './NasEntryTable';
import type { NasRenameDraft } from './NasEntryRow';
import { NasNewFolderRow } from './NasNewFolderRow';
import { NasPaging } from './NasPaging';
import { NasRowMenu } from './NasRowMenu';
import { NasToolbar } from './NasToolbar';
import { applyNasSelection, emptyNasSelection, selectAllNasEntries, stepNasFocus } from './selection';
import { useNasBrowser } from './useNasBrowser';

interface RowMenu {
  x: number;
  y: number;
  path: string;
}

/** The entries a delete confirmation names, fixed when it opens, and the view they were named in. */
interface DeleteConfirmation {
  paths: string[];
  listing: NasListingDto | null;
  query: NasListQueryDto;
}

// Keys typed into a field belong to the field.
const TEXT_FIELD = 'input, textarea, select, [contenteditable]:not([contenteditable="false"])';
// Enter on a button or a link presses it.
const PRESSABLE = 'button, a[href]';

/** The file browser of the configured shared folder; it opens at the top, sorted by name. */
export function NasBrowser({ rootLabel }: { rootLabel: string | null }) {
  const { t } = useTranslation();
  const view = useNasBrowser();
  const [menu, setMenu] = useState<RowMenu | null>(null);
  const [renameDraft, setRenameDraft] = useState<NasRenameDraft | null>(null);
  const [creatingFolder, setCreatingFolder] = useState(false);
  const [confirmation, setConfirmation] = useState<DeleteConfirmation | null>(null);

  const { entries, selection, selectedEntries, setSelection, run } = view;
  const paths = entries.map((entry) => entry.path);
  const locked = view.loading || view.busy;
  const anchored = entries.find((entry) => entry.path === selection.anchor) ?? null;
  // The confirmation closes once the view it was opened on is gone: another
  // folder, page or order, a refresh, or any change that answered with a listing.
  const confirming =
    confirmation !== null && confirmation.listing === view.listing && confirmation.query === view.query
      ? confirmation
      : null;

  const open = (entry: NasEntryDto | null) => {
    if (entry?.isDir) view.goTo(entry.path);
  };
  const startRename = (entry: NasEntryDto | null) => {
    if (entry) setRenameDraft({ path: entry.path, value: entry.name });
  };
  const finishRename = (confirmed: boolean) => {
    if (renameDraft === null) return;
    setRenameDraft(null);
    const newName = renameDraft.value.trim();
    if (confirmed && newName !== '') void run((query) => renameNasEntryAction(query, renameDraft.path, newName));
  };
  const openDeleteConfirmation = () => {
    if (selectedEntries.length === 0) return;
    setConfirmation({
      paths: selectedEntries.map((entry) => entry.path),
      listing: view.listing,
      query: view.query,
    });
  };
  const deleteConfirmed = (doomed: string[]) => {
    setConfirmation(null);
    void run((query) => deleteNasEntriesAction(query, doomed));
  };
  const dropOnto = (text: string, destination: string) => {
    const moving = droppedNasPaths(text, paths, destination);
    if (moving.length > 0) void run((query) => moveNasEntriesAction(query, moving, destination));
  };
  const download = (entry: NasEntryDto) => void run((query) => downloadNasFileAction(query, entry));

  const onRowClick = (entry: NasEntryDto, event: MouseEvent) => {
    setMenu(null);
    setSelection(
      applyNasSelection(selection, paths, entry.path, {
        toggle: event.ctrlKey || event.metaKey,
        range: event.shiftKey,
      }),
    );
  };
  const onContextMenu = (entry: NasEntryDto, event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    if (!selection.paths.has(entry.path)) setSelection({ paths: new Set([entry.path]), anchor: entry.path });
    setMenu({ x: event.clientX, y: event.clientY, path: entry.path });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = event.target as Element;
    if (target.closest(TEXT_FIELD) !== null || renameDraft !== null || creatingFolder) return;
    const command = event.ctrlKey || event.metaKey;
    switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp': {
        event.preventDefault();
        const target = stepNasFocus(paths, selection.anchor, event.key === 'ArrowDown' ? 1 : -1);
        if (target !== null) {
          setSelection(applyNasSelection(selection, paths, target, { toggle: false, range: event.shiftKey }));
        }
        return;
      }
      case 'Enter':
        if (target.closest(PRESSABLE) === null) open(anchored);
        return;
      case 'Backspace': {
        const parent = parentNasPath(view.currentFolder);
        if (parent === null) return;
        event.preventDefault();
        view.goTo(parent);
        return;
      }
      case 'Delete':
        openDeleteConfirmation();
        return;
      case 'F2':
        startRename(anchored);
        return;
      case 'Escape':
        setSelection(emptyNasSelection);
        setMenu(null);
        return;
      default:
        if (command && event.key.toLowerCase() === 'a') {
          event.preventDefault();
          setSelection(selectAllNasEntries(paths));
        }
    }
  };

  const menuEntry = menu === null ? null : (entries.find((entry) => entry.path === menu.path) ?? null);

  return (
    <div tabIndex={0} className="space-y-3 outline-none" onKeyDown={onKeyDown} onClick={() => setMenu(null)}>
      <NasBreadcrumbs
        path={view.currentFolder}
        rootLabel={rootLabel}
        disabled={locked}
        onNavigate={view.goTo}
        onDrop={dropOnto}
      />
      <NasToolbar
        selected={selectedEntries}
        disabled={locked}
        onNewFolder={() => setCreatingFolder(true)}
        onUpload={() => void run(uploadNasFilesAction)}
        onDownload={() => download(selectedEntries[0]!)}
        onRename={() => startRename(selectedEntries[0] ?? null)}
        onDelete={openDeleteConfirmation}
        onRefresh={() => void view.refresh()}
      />
      {creatingFolder && (
        <NasNewFolderRow
          onClose={() => setCreatingFolder(false)}
          onCreate={(name) => void run((query) => createNasFolderAction(query, name))}
        />
      )}
      {confirming !== null && (
        <ConfirmPanel
          icon={Trash2}
          title={t('nas.deleteWarning', { count: confirming.paths.length })}
          confirmLabel={t('nas.deleteConfirm')}
          cancelLabel={t('nas.cancel')}
          busy={view.busy}
          onConfirm={() => deleteConfirmed(confirming.paths)}
          onCancel={() => setConfirmation(null)}
        />
      )}
      {view.error !== null && <InlineError form="box" message={view.error} />}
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
          selectedPaths={selection.paths}
          sortBy={view.sortBy}
          descending={view.descending}
          sizeSortable={view.folder !== ''}
          renameDraft={renameDraft}
          onSort={view.sort}
          onRowClick={onRowClick}
          onOpen={open}
          onContextMenu={onContextMenu}
          onDragStart={(entry) =>
            JSON.stringify(
              draggedNasPaths(
                entry.path,
                selectedEntries.map((selected) => selected.path),
              ),
            )
          }
          onDropText={dropOnto}
          onRenameChange={(value) => setRenameDraft((draft) => (draft === null ? null : { ...draft, value }))}
          onRenameDone={finishRename}
        />
      )}
      {view.total > 0 && (
        <NasPaging
          total={view.total}
          page={view.page}
          pages={view.pages}
          disabled={locked}
          onPrevious={view.previousPage}
          onNext={view.nextPage}
        />
      )}
      {menu !== null && (
        <NasRowMenu
          x={menu.x}
          y={menu.y}
          entry={menuEntry}
          multiple={selectedEntries.length > 1}
          onOpen={() => open(menuEntry)}
          onDownload={() => menuEntry && download(menuEntry)}
          onRename={() => startRename(menuEntry)}
          onDelete={openDeleteConfirmation}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
