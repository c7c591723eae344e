import { useTranslation } from 'react-i18next';
import { useLanguage } from '@/i18n/useLanguage';
import { LibraryRow } from './LibraryRow';
import type { LibraryDto } from './types';

export interface LibrariesTableProps {
  libraries: LibraryDto[];
  onOpen: (library: LibraryDto) => void;
  /** The time the relative times count from; the time of drawing by default. */
  now?: number;
}

const headCell = 'px-4 py-2 font-medium';

/** The rows as received: the table does not sort. */
export function LibrariesTable({ libraries, onOpen, now }: LibrariesTableProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const at = now ?? Date.now();
  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[56rem] text-sm">
        <thead className="border-b border-border text-left text-muted-foreground">
          <tr>
            <th className={`${headCell} w-full`}>{t('libraries.name')}</th>
            <th className={headCell}>{t('libraries.owner')}</th>
            <th className={headCell}>{t('libraries.colStorage')}</th>
            <th className={headCell}>{t('libraries.colModified')}</th>
            <th className={headCell}>{t('libraries.status')}</th>
            <th className={headCell}>
              <span className="sr-only">{t('libraries.actions')}</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {libraries.map((library) => (
            <LibraryRow key={library.id} library={library} language={language} now={at} onOpen={onOpen} />
          ))}
        </tbody>
      </table>
    </div>
  );
}
