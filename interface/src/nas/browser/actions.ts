import { notify } from '@/feedback/store';
import { i18n } from '@/i18n';
import { openFileDialog, saveFileDialog } from '@/ipc/dialogs';
import * as commands from '../commands';
import type { NasEntryDto, NasListingDto, NasListQueryDto } from '../types';

// Each action ends with the listing the browser shows next; its toast follows
// only a change that went through.

export async function createNasFolderAction(query: NasListQueryDto, name: string): Promise<NasListingDto> {
  const listing = await commands.createNasFolder(query, name);
  notify(i18n.t('feedback.folderCreated', { name }));
  return listing;
}

export async function renameNasEntryAction(query: NasListQueryDto, path: string, newName: string) {
  const listing = await commands.renameNasEntry(query, path, newName);
  notify(i18n.t('feedback.renamed', { name: newName }));
  return listing;
}

export async function deleteNasEntriesAction(query: NasListQueryDto, paths: string[]) {
  const listing = await commands.deleteNasEntries(query, paths);
  notify(i18n.t('feedback.entriesDeleted', { count: paths.length }));
  return listing;
}

export async function moveNasEntriesAction(query: NasListQueryDto, paths: string[], destination: string) {
  const listing = await commands.moveNasEntries(query, paths, destination);
  notify(i18n.t('feedback.entriesMoved', { count: paths.length }));
  return listing;
}

/**
 * Uploads the chosen files one after another. The first failure ends the run:
 * the files before it stay on the NAS, the rest are not sent.
 */
export async function uploadNasFilesAction(query: NasListQueryDto): Promise<NasListingDto> {
  const chosen = await openFileDialog({ multiple: true });
  const paths = chosen === null ? [] : Array.isArray(chosen) ? chosen : [chosen];
  if (paths.length === 0) return commands.listNasDir(query);
  let listing: NasListingDto | undefined;
  for (const path of paths) listing = await commands.uploadNasFile(query, path);
  notify(i18n.t('feedback.filesUploaded', { count: paths.length }));
  return listing!;
}

/** Downloads one file where the user chooses, then lists the folder again; a cancelled dialog only lists. */
export async function downloadNasFileAction(query: NasListQueryDto, entry: NasEntryDto): Promise<NasListingDto> {
  const target = await saveFileDialog({ defaultPath: entry.name });
  if (target !== null) await commands.downloadNasFile(entry.path, target);
  return commands.listNasDir(query);
}
