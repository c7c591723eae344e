import type { ComponentType } from 'react';
import type { LibrarySectionProps } from './types';

export type LibrarySection = ComponentType<LibrarySectionProps>;

/**
 * The three sections the detail view shows, each on a card of its own: the library's direct shares,
 * its contents browser and its history retention. A section that is not mounted shows no card.
 */
export interface LibraryDetailSections {
  shares: LibrarySection | null;
  contents: LibrarySection | null;
  history: LibrarySection | null;
}

/** Empty until the shell hands in the other areas' sections, before the libraries page first draws. */
export const libraryDetailSections: LibraryDetailSections = { shares: null, contents: null, history: null };

export function mountLibraryDetailSections(sections: LibraryDetailSections): void {
  Object.assign(libraryDetailSections, sections);
}
