import { collatorCompare } from '@/lib/collator';
import type { ContentsAccess, ContentsEntry, Crumb } from './types';

export const CONTENTS_PAGE_SIZE = 100;

/** Encrypted libraries are never listed; a Community server lists only the system library. */
export function browseAccessOf(encrypted: boolean, edition: string): ContentsAccess {
  if (encrypted) return 'encrypted';
  if (edition === 'ce') return 'editionDisabled';
  return 'unknown';
}

/** Folders first, then files; names by the language's collation, equal ones in the server's order. */
export function sortDirents(entries: readonly ContentsEntry[], language: string): ContentsEntry[] {
  const compare = collatorCompare(language);
  return entries
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => {
      if (a.entry.isFile !== b.entry.isFile) return a.entry.isFile ? 1 : -1;
      return compare(a.entry.name, b.entry.name) || a.index - b.index;
    })
    .map(({ entry }) => entry);
}

const joined = (folder: string, name: string) => (folder.endsWith('/') ? folder : `${folder}/`) + name;

/** The path of a subfolder to open: always ends with "/". */
export const childDirPath = (folder: string, name: string) => `${joined(folder, name)}/`;

/** The path of an entry to delete or download, folders included, without a trailing "/". */
export const childPath = (folder: string, name: string) => joined(folder, name);

export function breadcrumbsOf(folder: string): Crumb[] {
  const crumbs: Crumb[] = [{ label: '/', path: '/' }];
  let path = '/';
  for (const piece of folder.split('/').filter((part) => part !== '')) {
    path += `${piece}/`;
    crumbs.push({ label: piece, path });
  }
  return crumbs;
}

export const pageCountOf = (entryCount: number) => Math.max(1, Math.ceil(entryCount / CONTENTS_PAGE_SIZE));

export const pageOf = <T>(entries: readonly T[], page: number) =>
  entries.slice((page - 1) * CONTENTS_PAGE_SIZE, page * CONTENTS_PAGE_SIZE);
