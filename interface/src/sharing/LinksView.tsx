import { useEffect, useState } from 'react';
import { Link2, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { DangerPanel } from '@/components/ui/danger-panel';
import { IconTile } from '@/components/ui/icon-tile';
import { InlineError } from '@/components/ui/inline-error';
import { Label } from '@/components/ui/label';
import { Select } from '@/components/ui/select';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { cn } from '@/lib/cn';
import { revokeLink } from './commands';
import { useLinksStore } from './links-store';
import { creatorLabel, LinksTable } from './LinksTable';
import type { LinkKind, LinkOrderBy, LinkRow, SortDirection } from './types';

const KINDS: readonly LinkKind[] = ['share', 'upload'];
const kindLabel = (kind: LinkKind) => (kind === 'upload' ? 'links.kindUpload' : 'links.kindShare');

function PlaceholderRows({ label }: { label: string }) {
  return (
    <div role="status" aria-busy="true" aria-label={label} className="space-y-2 p-4">
      {Array.from({ length: 5 }, (_, index) => (
        <div key={index} className="h-8 animate-pulse rounded bg-muted" />
      ))}
    </div>
  );
}

/** The server's share and upload links: one kind at a time, sorted by the server, revoked after a confirmation. */
export function LinksView() {
  const { t } = useTranslation();
  const store = useLinksStore();
  const { kind, links, count, page, perPage, orderBy, direction, openToken, loading, error } = store;
  const [target, setTarget] = useState<LinkRow | null>(null);
  const [revokeError, setRevokeError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    const { loadPage, page: current } = useLinksStore.getState();
    void loadPage(current);
  }, []);

  const pages = Math.max(1, Math.ceil(count / perPage));

  const confirmRevoke = async (link: LinkRow) => {
    setBusy(true);
    setRevokeError(null);
    try {
      await revokeLink(useLinksStore.getState().kind, link.token);
      setTarget(null);
      useLinksStore.getState().setOpenToken(null);
      await useLinksStore.getState().refresh();
      notify(t('feedback.linkRevoked'));
    } catch (failure) {
      setRevokeError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };

  if (target) {
    return (
      <DangerPanel title={t('links.revokeTitle')} icon={Trash2}>
        <p className="truncate font-mono text-sm">{target.name}</p>
        <p className="text-sm">
          {t('links.creator')}: {creatorLabel(target)}
        </p>
        <p className="text-sm text-muted-foreground">{t('links.revokeWarning')}</p>
        {revokeError !== null && <InlineError form="box" message={revokeError} />}
        <div className="flex gap-2">
          <Button type="button" variant="destructive" disabled={busy} onClick={() => void confirmRevoke(target)}>
            {t('links.revokeConfirm')}
          </Button>
          <Button
            type="button"
            variant="ghost"
            disabled={busy}
            onClick={() => {
              setRevokeError(null);
              setTarget(null);
            }}
          >
            {t('links.cancel')}
          </Button>
        </div>
      </DangerPanel>
    );
  }

  const chooseOrder = (value: string) => {
    const next = value === '' ? null : (value as LinkOrderBy);
    void store.setOrder(next, next === null ? null : (direction ?? 'desc'));
  };

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="flex items-center gap-3">
          <IconTile variant="reports" size="md">
            <Link2 />
          </IconTile>
          <div>
            <h2 className="text-lg font-semibold">{t(kindLabel(kind))}</h2>
            <p className="text-sm text-muted-foreground">{t('links.total', { count })}</p>
          </div>
        </div>
        <div
          role="group"
          aria-label={t('links.kindLabel')}
          className="inline-flex rounded-md border border-border p-0.5"
        >
          {KINDS.map((option) => (
            <button
              key={option}
              type="button"
              aria-pressed={option === kind}
              className={cn(
                'rounded px-3 py-1.5 text-sm',
                option === kind ? 'bg-primary text-primary-foreground' : 'text-muted-foreground hover:bg-muted',
              )}
              onClick={() => void store.setKind(option)}
            >
              {t(kindLabel(option))}
            </button>
          ))}
        </div>
      </div>

      <div className="flex flex-wrap items-end gap-3">
        <div className="space-y-1">
          <Label htmlFor="links-sort-by">{t('links.sortBy')}</Label>
          <Select id="links-sort-by" value={orderBy ?? ''} onChange={(event) => chooseOrder(event.target.value)}>
            <option value="">{t('links.sortNone')}</option>
            <option value="ctime">{t('links.sortCtime')}</option>
            <option value="view_cnt">{t('links.sortViews')}</option>
          </Select>
        </div>
        {orderBy !== null && (
          <div className="space-y-1">
            <Label htmlFor="links-sort-direction">{t('links.sortDirection')}</Label>
            <Select
              id="links-sort-direction"
              value={direction ?? 'desc'}
              onChange={(event) => void store.setOrder(orderBy, event.target.value as SortDirection)}
            >
              <option value="desc">{t('links.directionDesc')}</option>
              <option value="asc">{t('links.directionAsc')}</option>
            </Select>
          </div>
        )}
      </div>
      <p className="text-xs text-muted-foreground">{t('links.noPasswordColumn')}</p>

      {error !== null && <InlineError form="box" message={error} />}

      <Card className="overflow-hidden p-0">
        {loading && <PlaceholderRows label={t('links.loading')} />}
        {!loading && error === null && links.length === 0 && (
          <div className="flex flex-col items-center gap-3 p-10 text-sm text-muted-foreground">
            <span className="inline-flex size-12 items-center justify-center rounded-full bg-muted">
              <Link2 aria-hidden="true" className="size-5" />
            </span>
            {t(kind === 'upload' ? 'links.emptyUpload' : 'links.emptyShare')}
          </div>
        )}
        {!loading && error === null && links.length > 0 && (
          <LinksTable
            kind={kind}
            links={links}
            openToken={openToken}
            onToggleDetails={(token) => store.setOpenToken(token === openToken ? null : token)}
            onRevoke={(link) => {
              setRevokeError(null);
              setTarget(link);
            }}
          />
        )}
      </Card>

      <div className="flex items-center justify-end gap-3 text-sm">
        <Button
          type="button"
          variant="outline"
          size="sm"
          disabled={page <= 1 || loading}
          onClick={() => void store.loadPage(page - 1)}
        >
          {t('links.previous')}
        </Button>
        <span>{t('links.pageOf', { page, pages })}</span>
        <Button
          type="button"
          variant="outline"
          size="sm"
          disabled={page >= pages || loading}
          onClick={() => void store.loadPage(page + 1)}
        >
          {t('links.next')}
        </Button>
      </div>
    </div>
  );
}
