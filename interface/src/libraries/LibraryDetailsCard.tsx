import { Lock } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { useLanguage } from '@/i18n/useLanguage';
import { formatDateTime } from '@/lib/format';
import type { LibraryDto } from './types';

export function LibraryDetailsCard({ library }: { library: LibraryDto }) {
  const { t } = useTranslation();
  const language = useLanguage();
  const modified = library.lastModified === null ? null : formatDateTime(library.lastModified, language);
  const heading = t('libraries.detailsHeading');
  return (
    <Card>
      <CardContent className="pt-6">
        <section aria-label={heading} className="space-y-3">
          <h2 className="font-medium">{heading}</h2>
          <dl className="grid grid-cols-[max-content_minmax(0,1fr)] gap-x-6 gap-y-2 text-sm">
            <dt className="text-muted-foreground">{t('libraries.lastModified')}</dt>
            <dd>{modified ?? t('libraries.modifiedUnknown')}</dd>
            <dt className="text-muted-foreground">{t('libraries.encrypted')}</dt>
            <dd>
              {library.encrypted ? (
                <span className="inline-flex items-center gap-1.5 text-status-active">
                  <Lock className="size-3.5" aria-hidden="true" />
                  {t('libraries.encryptedYes')}
                </span>
              ) : (
                '—'
              )}
            </dd>
            <dt className="text-muted-foreground">{t('libraries.identifier')}</dt>
            <dd className="truncate font-mono" title={library.id}>
              {library.id}
            </dd>
          </dl>
        </section>
      </CardContent>
    </Card>
  );
}
