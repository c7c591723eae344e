import { useEffect, useMemo, useState } from 'react';
import { Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { Checkbox } from '@/components/ui/checkbox';
import { EmptyList } from '@/components/ui/empty-list';
import { InlineError } from '@/components/ui/inline-error';
import { PageTitle } from '@/components/ui/page-title';
import { Pager } from '@/components/ui/pager';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import { SearchInput } from '@/components/ui/search-input';
import { GroupForm } from './GroupForm';
import { GroupsTable } from './GroupsTable';
import { useGroupsStore } from './store';
import type { GroupDto } from './types';
import { useGroupCounts } from './useGroupCounts';

export interface GroupsPageProps {
  onOpenGroup: (group: GroupDto) => void;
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
      <PageTitle
        icon={Users}
        variant="users"
        title={t('groups.heading')}
        note={searching && !loading && error === null ? t('groups.matchCount', { count: groups.length }) : undefined}
      >
        <Button type="button" variant="outline" size="sm" onClick={() => setCreating(true)}>
          {t('groups.create')}
        </Button>
      </PageTitle>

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
        <Checkbox checked={showCounts} onChange={(event) => setShowCounts(event.target.checked)}>
          {t('groups.loadCounts')}
        </Checkbox>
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
          <PlaceholderRows label={t('groups.loading')} rows={5} withTile />
        ) : error === null && groups.length === 0 ? (
          <EmptyList icon={Users}>{searching ? t('groups.emptySearch', { query }) : t('groups.empty')}</EmptyList>
        ) : error === null ? (
          <GroupsTable groups={groups} counts={counts} showCounts={showCounts} onOpen={onOpenGroup} />
        ) : null}
      </Card>

      {!searching && (
        <Pager
          position={t('groups.page', { page })}
          previousLabel={t('groups.previous')}
          nextLabel={t('groups.next')}
          hasPrevious={page > 1}
          hasNext={hasNextPage}
          busy={loading}
          onPrevious={() => void loadPage(page - 1)}
          onNext={() => void loadPage(page + 1)}
        />
      )}
    </div>
  );
}
