import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { getLink } from './commands';
import type { LinkDetail, LinkKind } from './types';

/** One link's details, read afresh on every mount: nothing is cached. */
export function LinkDetails({ kind, token }: { kind: LinkKind; token: string }) {
  const { t } = useTranslation();
  const [detail, setDetail] = useState<LinkDetail | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [tickets] = useState(requestTickets);

  useEffect(() => {
    const request = tickets.take();
    setDetail(null);
    setError(null);
    getLink(kind, token).then(
      (found) => {
        if (tickets.isCurrent(request)) setDetail(found);
      },
      (failure) => {
        if (tickets.isCurrent(request)) setError(errorMessage(failure));
      },
    );
  }, [kind, token, tickets]);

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
