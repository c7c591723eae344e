import { useEffect, useMemo, useState } from 'react';
import { Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { IconTile } from '@/components/ui/icon-tile';
import { InlineError } from '@/components/ui/inline-error';
import { SearchInput } from '@/components/ui/search-input';
import { GroupForm } from './GroupForm';
import { GroupsTable } from './GroupsTable';
import { useGroupsStore } from './store';
import type { GroupDto } from './types';
import { useGroupCounts } from './useGroupCounts';

export interface GroupsPageProps {
  onOpenGroup: (group: GroupDto) => void;
}

function PlaceholderRows() {
  const { t } = useTranslation();
  return (
    <div aria-busy="true" aria-label={t('groups.loading')} className="divide-y divide-border">
      {Array.from({ length: 5 }, (_, index) => (
        <div key={index} className="flex animate-pulse items-center gap-3 px-4 py-3">
          <span className="size-8 rounded-md bg-muted" />
          <span className="h-3 w-48 rounded bg-muted" />
          <span className="size-8 rounded-full bg-muted" />
          <span className="h-3 w-24 rounded bg-muted" />
        </div>
      ))}
    </div>
  );
}

export function GroupsPage({ onOpenGroup }: GroupsPageProps) {
  const { t } = useTranslation();
  const { groups, page, hasNextPage, query, loading, error, loadPage, setQuery, refresh } = useGroupsStore();
  const [text, setText] = useState(query);
  const [creating, setCreating] = useState(false);
  const [showCounts, setShowCounts] = useState(false);
  // A new id list per load of the store restarts the counts for the new rows.
  const groupIds = useMemo(() => groups.map((group) => group.id), [groups]);
  const counts = useGroupCounts(groupIds, showCounts);
  const searching = query !== '';

  useEffect(() => {
    // Coming back to the tab shows a stored search as it is; a page is read again.
    const store = useGroupsStore.getState();
    if (store.query === '') void store.loadPage(store.page);
  }, []);

  const search = () => void setQuery(text);

  return (
    <div className="space-y-4">
      <div className="flex items-center justify-between gap-4">
        <div className="flex items-center gap-3">
          <IconTile variant="users" size="md">
            <Users aria-hidden="true" />
          </IconTile>
          <div>
            <h1 className="text-xl font-semibold">{t('groups.heading')}</h1>
            {searching && !loading && error === null && (
              <p className="text-sm text-muted-foreground">{t('groups.matchCount', { count: groups.length })}</p>
            )}
          </div>
        </div>
        <Button type="button" variant="outline" size="sm" onClick={() => setCreating(true)}>
          {t('groups.create')}
        </Button>
      </div>

      <div className="flex flex-wrap items-center gap-2">
        <SearchInput
          label={t('groups.search')}
          boxClassName="w-64"
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') search();
          }}
        />
        <Button type="button" size="sm" onClick={search}>
          {t('groups.search')}
        </Button>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={showCounts} onChange={(event) => setShowCounts(event.target.checked)} />
          {t('groups.loadCounts')}
        </label>
      </div>

      {creating && (
        <GroupForm
          group={null}
          onDone={() => {
            setCreating(false);
            void refresh();
          }}
          onCancel={() => setCreating(false)}
        />
      )}

      {error !== null && <InlineError form="box" message={error} />}

      <Card>
        {loading ? (
          <PlaceholderRows />
        ) : error === null && groups.length === 0 ? (
          <div className="flex flex-col items-center gap-2 p-10 text-sm text-muted-foreground">
            <Users className="size-6" aria-hidden="true" />
            {searching ? t('groups.emptySearch', { query }) : t('groups.empty')}
          </div>
        ) : error === null ? (
          <GroupsTable groups={groups} counts={counts} showCounts={showCounts} onOpen={onOpenGroup} />
        ) : null}
      </Card>

      {!searching && (
        <div className="flex items-center justify-end gap-3 text-sm">
          <Button
            type="button"
            variant="outline"
            size="sm"
            disabled={loading || page <= 1}
            onClick={() => void loadPage(page - 1)}
          >
            {t('groups.previous')}
          </Button>
          <span>{t('groups.page', { page })}</span>
          <Button
            type="button"
            variant="outline"
            size="sm"
            disabled={loading || !hasNextPage}
            onClick={() => void loadPage(page + 1)}
          >
            {t('groups.next')}
          </Button>
        </div>
      )}
    </div>
  );
}
