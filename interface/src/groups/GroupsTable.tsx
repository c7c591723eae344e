import { Eye } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import { OwnerCell } from '@/components/ui/owner-cell';
import { formatRelativeTime } from '@/i18n/relativeTime';
import { useLanguage } from '@/i18n/useLanguage';
import { groupIdentity, groupOwnerIdentity } from '@/lib/identity';
import { GroupCountCell } from './GroupCountCell';
import type { GroupDto } from './types';
import type { GroupCount, GroupCounts } from './useGroupCounts';

export interface GroupsTableProps {
  groups: GroupDto[];
  counts: GroupCounts;
  showCounts: boolean;
  onOpen: (group: GroupDto) => void;
  now?: number;
}

const pickMembers = (entry: GroupCount) => entry.members;
const pickLibraries = (entry: GroupCount) => entry.libraries;

const headCell = 'px-4 py-2 font-medium';

export function GroupsTable({ groups, counts, showCounts, onOpen, now }: GroupsTableProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const at = now ?? Date.now();

  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[48rem] text-sm">
        <thead className="border-b border-border text-left text-muted-foreground">
          <tr>
            <th className={`${headCell} w-full`}>{t('groups.name')}</th>
            <th className={headCell}>{t('groups.owner')}</th>
            {showCounts && <th className={`${headCell} text-right`}>{t('groups.colMembers')}</th>}
            {showCounts && <th className={`${headCell} text-right`}>{t('groups.colLibraries')}</th>}
            <th className={headCell}>{t('groups.createdAt')}</th>
            <th className={headCell}>
              <span className="sr-only">{t('groups.actions')}</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {groups.map((group) => {
            const created = group.createdAt === null ? null : formatRelativeTime(group.createdAt, language, at);
            return (
              <tr key={group.id} className="border-b border-border last:border-0 hover:bg-muted/50">
                <td className="px-4 py-2">
                  <OwnerCell owner={groupIdentity(group)} showKindLabel={false} />
                </td>
                <td className="whitespace-nowrap px-4 py-2">
                  <OwnerCell owner={groupOwnerIdentity(group)} />
                </td>
                {showCounts && (
                  <td className="px-4 py-2 text-right">
                    <GroupCountCell value={counts.get(group.id)} pick={pickMembers} />
                  </td>
                )}
                {showCounts && (
                  <td className="px-4 py-2 text-right">
                    <GroupCountCell value={counts.get(group.id)} pick={pickLibraries} />
                  </td>
                )}
                <td className="whitespace-nowrap px-4 py-2">
                  {created ?? <span className="text-muted-foreground">{t('groups.createdUnknown')}</span>}
                </td>
                <td className="px-4 py-2 text-right">
                  <IconButton label={t('groups.open')} onClick={() => onOpen(group)}>
                    <Eye className="size-4" aria-hidden="true" />
                  </IconButton>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
