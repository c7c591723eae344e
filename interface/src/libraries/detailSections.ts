import type { ComponentType } from 'react';
import { LibraryContentsSection, LibraryHistorySection } from '@/contents/LibrarySections';
import { LibrarySharesPanel } from '@/sharing/LibrarySharesPanel';
import type { LibraryDto } from './types';

/** What the library detail view hands each section it hosts. */
export interface LibrarySectionProps {
  library: LibraryDto;
  /** No change may start while this is true. */
  disabled: boolean;
  /** True when the section's own change starts, false when it ends; loading is not reported. */
  onBusyChange: (busy: boolean) => void;
}

export type LibrarySection = ComponentType<LibrarySectionProps>;

/**
 * The three sections the detail view shows, each on a card of its own: the library's direct shares,
 * its contents browser and its history retention. A section that is not mounted here yet shows no
 * card.
 */
export interface LibraryDetailSections {
  shares: LibrarySection | null;
  contents: LibrarySection | null;
  history: LibrarySection | null;
}

export const libraryDetailSections: LibraryDetailSections = {
  shares: LibrarySharesPanel,
  contents: LibraryContentsSection,
  history: LibraryHistorySection,
};
