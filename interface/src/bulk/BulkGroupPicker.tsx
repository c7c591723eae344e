import { useTranslation } from 'react-i18next';
import { CheckMark } from '@/components/ui/checkbox';
import { groupPages } from '@/groups/commands';
import type { GroupDto } from '@/groups/types';
import { cn } from '@/lib/cn';
import { groupOwnerIdentity } from '@/lib/identity';
import { usePagedSearch } from '@/ipc/usePagedSearch';
import { PickerFrame } from './PickerFrame';
import { usePickerQuery } from './usePickerQuery';

export interface BulkGroupPickerProps {
  /** The chosen groups, id to name. */
  selected: ReadonlyMap<number, string>;
  /** Called with the clicked group; the caller adds or removes it. */
  onToggle: (group: GroupDto) => void;
}

const groupKey = (group: GroupDto) => group.id;
// A row is one line of text between the button's padding.
const GROUP_ROW_HEIGHT = 36;

/** Any number of groups from the whole server, found by browsing or searching. */
export function BulkGroupPicker({ selected, onToggle }: BulkGroupPickerProps) {
  const { t } = useTranslation();
  const picker = usePickerQuery();
  const list = usePagedSearch(picker.query, picker.page, groupPages, picker.loadMore);
  return (
    <div className="space-y-2">
      <PickerFrame
        searchLabel={t('bulk.pickerSearchGroup')}
        query={picker.query}
        onQueryChange={picker.type}
        list={list}
        placeholder={<span className="h-4 flex-1 animate-pulse rounded bg-muted" />}
        canLoadMore={list.moreOnServer && !list.loading}
        onLoadMore={list.loadMore}
        rows={list.rows}
        rowKey={groupKey}
        rowHeight={GROUP_ROW_HEIGHT}
      >
        {(group) => {
          const chosen = selected.has(group.id);
          return (
            <button
              type="button"
              aria-pressed={chosen}
              onClick={() => onToggle(group)}
              className={cn(
                'flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm hover:bg-muted',
                chosen && 'bg-muted',
              )}
            >
              <CheckMark checked={chosen} />
              <span className="min-w-0 flex-1 truncate">{group.name}</span>{' '}
              <span className="hidden text-xs text-muted-foreground sm:inline">{groupOwnerIdentity(group).label}</span>
            </button>
          );
        }}
      </PickerFrame>
      <p className="text-sm text-muted-foreground">{t('bulk.groupsSelected', { count: selected.size })}</p>
    </div>
  );
}
