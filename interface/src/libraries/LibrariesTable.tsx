import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { ROW_HEIGHT } from '@/components/ui/table-cell';
import { useIndexKey } from '@/components/ui/virtual-rows';
import { useLanguage } from '@/i18n/useLanguage';
import { LibraryRow } from './LibraryRow';
import type { LibraryDto } from './types';

export interface LibrariesTableProps {
  libraries: LibraryDto[];
  onOpen: (library: LibraryDto) => void;
  /** The time the relative times count from; the time of drawing by default. */
  now?: number;
}

const libraryKey = (library: LibraryDto) => library.id;

// Every cell holds at most two lines (the size over the file count, an owner over "group"), the name
// cut to its column and the others kept on one line, so each row stands this tall and is never measured.
const rowHeight = () => ROW_HEIGHT.regular;
const unmeasured = () => false;

/** The rows as received, a page or every match of a search: the table does not sort. */
export function LibrariesTable({ libraries, onOpen, now }: LibrariesTableProps) {
  const { t } = useTranslation();
  const getKey = useIndexKey(libraries, libraryKey);
  const language = useLanguage();
  const at = now ?? Date.now();
  return (
    <DataTable
      minWidth="56rem"
      columns={[
        { key: 'name', label: t('libraries.name'), fill: true },
        { key: 'owner', label: t('libraries.owner') },
        { key: 'storage', label: t('libraries.colStorage') },
        { key: 'modified', label: t('libraries.colModified') },
        { key: 'status', label: t('libraries.status') },
        { key: 'actions', label: t('libraries.actions'), srOnly: true },
      ]}
      virtual={{
        label: t('libraries.heading'),
        count: libraries.length,
        estimateSize: rowHeight,
        measured: unmeasured,
        getKey,
        renderRow: (index, place) => (
          <LibraryRow library={libraries[index]!} language={language} now={at} onOpen={onOpen} place={place} />
        ),
      }}
    />
  );
}
