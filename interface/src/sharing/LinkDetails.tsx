import { useTranslation } from 'react-i18next';
import { useCommandRead } from '@/ipc/useCommandRead';
import { getLink } from './commands';
import type { LinkKind } from './types';

/** One link's details, read afresh on every mount: nothing is cached. */
export function LinkDetails({ kind, token }: { kind: LinkKind; token: string }) {
  const { t } = useTranslation();
  const { data: detail, error } = useCommandRead(() => getLink(kind, token), [kind, token], { blankOnChange: true });

  if (error !== null) {
    return (
      <p role="alert" className="text-sm text-destructive">
        {error}
      </p>
    );
  }
  if (detail === null) return <p className="text-sm text-muted-foreground">{t('links.detailsLoading')}</p>;
  return (
    <dl className="grid max-w-3xl grid-cols-[auto_minmax(0,1fr)] gap-x-4 gap-y-1 text-sm">
      <dt className="text-muted-foreground">{t('links.library')}</dt>
      <dd className="truncate">{detail.repoName === '' ? '—' : detail.repoName}</dd>
      <dt className="text-muted-foreground">{t('links.path')}</dt>
      <dd className="truncate font-mono text-xs leading-5">{detail.path}</dd>
      {detail.isDir !== null && (
        <>
          <dt className="text-muted-foreground">{t('links.colKind')}</dt>
          <dd>{t(detail.isDir ? 'links.isFolder' : 'links.isFile')}</dd>
        </>
      )}
      <dt className="text-muted-foreground">{t('links.linkUrl')}</dt>
      <dd className="truncate font-mono text-xs leading-5">{detail.link}</dd>
    </dl>
  );
}
