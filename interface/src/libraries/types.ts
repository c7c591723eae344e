export type LibraryStatus = 'normal' | 'read-only';

/** One library as the library commands return it. */
export interface LibraryDto {
  id: string;
  /** The owner's account id, or "<group id>@seafile_group". */
  owner: string;
  name: string;
  /** May be empty. */
  ownerName: string;
  /** May be empty. */
  ownerContactEmail: string;
  /** Set (possibly empty) for a library a group owns, else null. */
  groupName: string | null;
  /** Bytes. */
  size: number;
  fileCount: number;
  encrypted: boolean;
  status: LibraryStatus;
  /** RFC 3339, or null when the server gave none. */
  lastModified: string | null;
}

export interface LibraryListDto {
  libraries: LibraryDto[];
  hasNextPage: boolean;
  currentPage: number;
  perPage: number;
}

/** The server-side sort of the list; null is the server's own order. */
export type LibraryOrder = 'size' | 'file_count';

/** One library in the server's trash: no size, count or status. */
export interface TrashLibraryDto {
  id: string;
  name: string;
  owner: string;
  ownerName: string;
  groupName: string | null;
  deleteTime: string | null;
}

export interface TrashListDto {
  libraries: TrashLibraryDto[];
  hasNextPage: boolean;
  currentPage: number;
  perPage: number;
}

export type LibraryScope = 'active' | 'trash';

export type LibrarySearchMode = 'name' | 'owner';

export interface LibrarySearch {
  mode: LibrarySearchMode;
  /** Trimmed. */
  query: string;
}

/** Every row that a page walk read, and whether it stopped at its page limit. */
export interface AllPages<T> {
  libraries: T[];
  truncated: boolean;
}

/** What the library detail view hands each section it hosts from another area. */
export interface LibrarySectionProps {
  library: LibraryDto;
  /** No change may start while this is true. */
  disabled: boolean;
  /** True when the section's own change starts, false when it ends; loading is not reported. */
  onBusyChange: (busy: boolean) => void;
}
