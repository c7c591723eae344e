import { useTranslation } from 'react-i18next';
import { FormField } from '@/components/ui/form-field';
import { InlineError } from '@/components/ui/inline-error';
import { Pager } from '@/components/ui/pager';
import { Select } from '@/components/ui/select';
import { LinksListCard } from './LinksListCard';
import { LinksListHeader } from './LinksListHeader';
import { RevokeLinkPanel } from './RevokeLinkPanel';
import type { SortDirection } from './types';
import { useLinksView } from './useLinksView';

/** The server's share and upload links: one kind at a time, sorted by the server, revoked after a confirmation. */
export function LinksView() {
  const { t } = useTranslation();
  const { store, pages, chooseOrder, revokeTarget, setRevokeTarget } = useLinksView();
  const { kind, links, count, page, orderBy, direction, openToken, loading, error } = store;

  if (revokeTarget) {
    return (
      <RevokeLinkPanel
        link={revokeTarget}
        onRevoked={() => setRevokeTarget(null)}
        onCancel={() => setRevokeTarget(null)}
      />
    );
  }

  return (
    <div className="space-y-4">
      <LinksListHeader kind={kind} count={count} onKind={(next) => void store.setKind(next)} />

      <div className="flex flex-wrap items-end gap-3">
        <FormField id="links-sort-by" label={t('links.sortBy')}>
          <Select id="links-sort-by" value={orderBy ?? ''} onChange={(event) => chooseOrder(event.target.value)}>
            <option value="">{t('links.sortNone')}</option>
            <option value="ctime">{t('links.sortCtime')}</option>
            <option value="view_cnt">{t('links.sortViews')}</option>
          </Select>
        </FormField>
        {orderBy !== null && (
          <FormField id="links-sort-direction" label={t('links.sortDirection')}>
            <Select
              id="links-sort-direction"
              value={direction ?? 'desc'}
              onChange={(event) => void store.setOrder(orderBy, event.target.value as SortDirection)}
            >
              <option value="desc">{t('links.directionDesc')}</option>
              <option value="asc">{t('links.directionAsc')}</option>
            </Select>
          </FormField>
        )}
      </div>
      <p className="text-xs text-muted-foreground">{t('links.noPasswordColumn')}</p>

      {error !== null && <InlineError form="box" message={error} />}

      <LinksListCard
        kind={kind}
        links={links}
        openToken={openToken}
        loading={loading}
        failed={error !== null}
        onToggleDetails={(token) => store.setOpenToken(token === openToken ? null : token)}
        onRevoke={setRevokeTarget}
      />

      <Pager
        position={t('links.pageOf', { page, pages })}
        previousLabel={t('links.previous')}
        nextLabel={t('links.next')}
        hasPrevious={page > 1}
        hasNext={page < pages}
        busy={loading}
        onPrevious={() => void store.loadPage(page - 1)}
        onNext={() => void store.loadPage(page + 1)}
      />
    </div>
  );
}
