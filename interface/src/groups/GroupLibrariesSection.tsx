import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { DataTable } from '@/components/ui/data-table';
import { useIndexKey } from '@/components/ui/virtual-rows';
import { InlineError } from '@/components/ui/inline-error';
import { ROW_HEIGHT, TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { useLanguage } from '@/i18n/useLanguage';
import { useCommandRead } from '@/ipc/useCommandRead';
import { formatBytes } from '@/lib/format';
import { listGroupLibraries } from './commands';
import type { GroupLibraryDto } from './types';
import { permissionLabel } from '@/lib/permission-label';

export interface GroupLibrariesSectionProps {
  groupId: number;
  onCountChange?: (count: number) => void;
}

const NO_LIBRARIES: readonly GroupLibraryDto[] = [];
const libraryKey = (library: GroupLibraryDto) => library.repoId;

function useGroupLibraries(groupId: number, onCountChange: ((count: number) => void) | undefined) {
  const { data, loading, error } = useCommandRead(() => listGroupLibraries(groupId), [groupId], {
    onData: (list) => onCountChange?.(list.length),
  });
  return { libraries: data ?? NO_LIBRARIES, loading, error };
}

export function GroupLibrariesSection({ groupId, onCountChange }: GroupLibrariesSectionProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const { libraries, loading, error } = useGroupLibraries(groupId, onCountChange);
  const getKey = useIndexKey(libraries, libraryKey);
  const heading = t('groups.libraries');

  return (
    <Card>
      <CardContent className="space-y-3 pt-6">
        <section aria-label={heading} className="space-y-3">
          <h2 className="font-medium">{heading}</h2>
          {error !== null && <InlineError form="box" message={error} />}
          {loading ? (
            <p className="text-sm text-muted-foreground">{t('groups.librariesLoading')}</p>
          ) : error === null && libraries.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('groups.noLibraries')}</p>
          ) : libraries.length > 0 ? (
            <DataTable
              columns={[
                { key: 'name', label: t('groups.libraryName') },
                { key: 'size', label: t('groups.librarySize') },
                { key: 'permission', label: t('groups.libraryPermission') },
                { key: 'sharedBy', label: t('groups.librarySharedBy') },
              ]}
              virtual={{
                label: t('groups.libraryCount', { count: libraries.length }),
                count: libraries.length,
                estimateSize: () => ROW_HEIGHT.compact,
                getKey,
                renderRow: (index, place) => {
                  const library = libraries[index]!;
                  const permission = permissionLabel(library.permission);
                  return (
                    <TableRow {...place}>
                      <TableCell>
                        {library.name}
                        {library.encrypted && (
                          <span className="ml-2 text-xs text-muted-foreground">{t('groups.encrypted')}</span>
                        )}
                      </TableCell>
                      <TableCell nowrap className="tabular-nums">
                        {formatBytes(library.size, language)}
                      </TableCell>
                      <TableCell>{t(permission.key, permission.values)}</TableCell>
                      <TableCell>{library.sharedByName}</TableCell>
                    </TableRow>
                  );
                },
              }}
            />
          ) : null}
        </section>
      </CardContent>
    </Card>
  );
}
