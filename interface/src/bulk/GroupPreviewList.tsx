import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { InlineError } from '@/components/ui/inline-error';
import { ROW_HEIGHT, TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { permissionLabel } from '@/lib/permission-label';
import type { GroupLibraryPreview } from './types';

// A preview's libraries keep the order they were read in, so a library's place is its key.
const byPlace = (index: number) => index;

/** The libraries each picked group grants, as the onboarding plan read them. */
export function GroupPreviewList({ previews }: { previews: GroupLibraryPreview[] }) {
  const { t } = useTranslation();
  return (
    <div className="space-y-3">
      <div className="space-y-1">
        <h3 className="font-medium">{t('bulk.previewTitle')}</h3>
        <p className="text-sm text-muted-foreground">{t('bulk.previewHint')}</p>
      </div>
      {previews.map((preview, index) => (
        <section key={index} aria-label={preview.groupName} className="space-y-1.5">
          <h4 className="text-sm font-semibold">{preview.groupName}</h4>
          {preview.failed ? (
            <InlineError message={t('bulk.previewFailed')} form="box" />
          ) : preview.libraries.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('bulk.previewEmpty')}</p>
          ) : (
            <DataTable
              density="compact"
              columns={[
                { key: 'library', label: t('bulk.previewColLibrary') },
                { key: 'permission', label: t('bulk.previewColPermission') },
              ]}
              boxHeight="short"
              virtual={{
                label: t('groups.libraryCount', { count: preview.libraries.length }),
                count: preview.libraries.length,
                estimateSize: () => ROW_HEIGHT.compact,
                getKey: byPlace,
                renderRow: (index, place) => {
                  const library = preview.libraries[index]!;
                  const permission = permissionLabel(library.permission);
                  return (
                    <TableRow {...place}>
                      <TableCell spacing="compact">{library.name}</TableCell>
                      <TableCell spacing="compact">{t(permission.key, permission.values)}</TableCell>
                    </TableRow>
                  );
                },
              }}
            />
          )}
        </section>
      ))}
    </div>
  );
}
