import { useState, type MouseEvent } from 'react';
import type { NasEntryDto, NasListingDto, NasListQueryDto } from '../types';
import {
  createNasFolderAction,
  deleteNasEntriesAction,
  downloadNasFileAction,
  moveNasEntriesAction,
  renameNasEntryAction,
  uploadNasFilesAction,
} from './actions';
import { draggedNasPaths, droppedNasPaths } from './drag';
import type { NasRenameDraft } from './NasEntryRow';
import { applyNasSelection } from './selection';
import type { NasBrowserState } from './useNasBrowser';

export interface NasRowMenuPlace {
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

/**
 * What the rows of the browser do: select by pointer, open a folder, the row
 * menu, renaming in place, a new folder's draft, the delete confirmation,
 * moving by drag and drop, upload and download. Every change runs through the
 * view's `run`, so the newest request wins.
 */
export function useNasRowActions(view: NasBrowserState) {
  const [menu, setMenu] = useState<NasRowMenuPlace | null>(null);
  const [renameDraft, setRenameDraft] = useState<NasRenameDraft | null>(null);
  const [creatingFolder, setCreatingFolder] = useState(false);
  const [confirmation, setConfirmation] = useState<DeleteConfirmation | null>(null);

  const { entries, selection, selectedEntries, setSelection, run } = view;
  const paths = entries.map((entry) => entry.path);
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
  const dropOnto = (text: string, destination: string) => {
    const moving = droppedNasPaths(text, paths, destination);
    if (moving.length > 0) void run((query) => moveNasEntriesAction(query, moving, destination));
  };

  return {
    paths,
    menu,
    menuEntry: menu === null ? null : (entries.find((entry) => entry.path === menu.path) ?? null),
    closeMenu: () => setMenu(null),
    renameDraft,
    /** True while a field of the browser takes the keys: a rename or a new folder's name. */
    editing: renameDraft !== null || creatingFolder,
    creatingFolder,
    startNewFolder: () => setCreatingFolder(true),
    closeNewFolder: () => setCreatingFolder(false),
    createFolder: (name: string) => void run((query) => createNasFolderAction(query, name)),
    confirming,
    openDeleteConfirmation,
    confirmDelete: (doomed: string[]) => {
      setConfirmation(null);
      void run((query) => deleteNasEntriesAction(query, doomed));
    },
    cancelDelete: () => setConfirmation(null),
    open,
    startRename,
    changeRename: (value: string) => setRenameDraft((draft) => (draft === null ? null : { ...draft, value })),
    finishRename,
    dropOnto,
    dragText: (entry: NasEntryDto) =>
      JSON.stringify(
        draggedNasPaths(
          entry.path,
          selectedEntries.map((selected) => selected.path),
        ),
      ),
    upload: () => void run(uploadNasFilesAction),
    download: (entry: NasEntryDto) => void run((query) => downloadNasFileAction(query, entry)),
    clickRow: (entry: NasEntryDto, event: MouseEvent) => {
      setMenu(null);
      setSelection(
        applyNasSelection(selection, paths, entry.path, {
          toggle: event.ctrlKey || event.metaKey,
          range: event.shiftKey,
        }),
      );
    },
    openRowMenu: (entry: NasEntryDto, event: MouseEvent) => {
      event.preventDefault();
      event.stopPropagation();
      if (!selection.paths.has(entry.path)) setSelection({ paths: new Set([entry.path]), anchor: entry.path });
      setMenu({ x: event.clientX, y: event.clientY, path: entry.path });
    },
  };
}

export type NasRowActions = ReturnType<typeof useNasRowActions>;
