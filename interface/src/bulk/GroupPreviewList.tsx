import { useTranslation } from 'react-i18next';
import { InlineError } from '@/components/ui/inline-error';
import { permissionLabel } from '@/lib/permission-label';
import type { GroupLibraryPreview } from './types';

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
            <table className="w-full text-left text-sm">
              <thead className="text-xs text-muted-foreground">
                <tr>
                  <th scope="col" className="py-1 pr-4 font-semibold">
                    {t('bulk.previewColLibrary')}
                  </th>
                  <th scope="col" className="py-1 font-semibold">
                    {t('bulk.previewColPermission')}
                  </th>
                </tr>
              </thead>
              <tbody>
                {preview.libraries.map((library, row) => {
                  const permission = permissionLabel(library.permission);
                  return (
                    <tr key={row} className="border-t border-border">
                      <td className="py-1 pr-4">{library.name}</td>
                      <td className="py-1">{t(permission.key, permission.values)}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
        </section>
      ))}
    </div>
  );
}
