/** One entry of a folder, as the server describes it; sizes are the server's own text. */
export interface ContentsEntry {
  name: string;
  isFile: boolean;
  sizeText: string | null;
  lastUpdate: string;
}

/** A folder listing; `parentDir` is the folder exactly as it was asked for. */
export interface LibraryContents {
  libraryId: string;
  libraryName: string;
  isSystemLibrary: boolean;
  parentDir: string;
  entries: ContentsEntry[];
}

/** What the browser may do with a library: browse, try, or show why it cannot. */
export type ContentsAccess = 'allowed' | 'unknown' | 'encrypted' | 'editionDisabled';

export type HistoryChoice = 'keepAll' | 'keepNone' | 'keepDays';

export interface SystemLibrary {
  id: string;
  name: string;
  description: string;
}

/** An uploaded file as the file server named it. */
export interface Uploaded {
  name: string;
  size: number;
}

export interface Crumb {
  label: string;
  path: string;
}
