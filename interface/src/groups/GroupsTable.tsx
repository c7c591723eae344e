import { Eye } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DataTable } from '@/components/ui/data-table';
import { useIndexKey } from '@/components/ui/virtual-rows';
import { IconButton } from '@/components/ui/icon-button';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { OwnerCell } from '@/components/ui/owner-cell';
import { ROW_HEIGHT, TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { formatRelativeTime } from '@/i18n/relative-time';
import { useLanguage } from '@/i18n/useLanguage';
import { focusKeyOf } from '@/lib/focus-return';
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

const groupKey = (group: GroupDto) => group.id;

export function GroupsTable({ groups, counts, showCounts, onOpen, now }: GroupsTableProps) {
  const { t } = useTranslation();
  const nameId = useRowNameIds();
  const getKey = useIndexKey(groups, groupKey);
  const language = useLanguage();
  const at = now ?? Date.now();

  return (
    <DataTable
      minWidth="48rem"
      columns={[
        { key: 'name', label: t('groups.name'), fill: true },
        { key: 'owner', label: t('groups.owner') },
        showCounts && { key: 'members', label: t('groups.colMembers'), align: 'end' },
        showCounts && { key: 'libraries', label: t('groups.colLibraries'), align: 'end' },
        { key: 'created', label: t('groups.createdAt') },
        { key: 'actions', label: t('groups.actions'), srOnly: true },
      ]}
      virtual={{
        label: t('groups.heading'),
        count: groups.length,
        estimateSize: () => ROW_HEIGHT.regular,
        getKey,
        renderRow: (index, place) => {
          const group = groups[index]!;
          const created = group.createdAt === null ? null : formatRelativeTime(group.createdAt, language, at);
          return (
            <TableRow hover {...place} {...focusKeyOf('group', group.id)}>
              <TableCell id={nameId(index)}>
                <OwnerCell owner={groupIdentity(group)} showKindLabel={false} />
              </TableCell>
              <TableCell nowrap>
                <OwnerCell owner={groupOwnerIdentity(group)} />
              </TableCell>
              {showCounts && (
                <TableCell align="end">
                  <GroupCountCell value={counts.get(group.id)} pick={pickMembers} />
                </TableCell>
              )}
              {showCounts && (
                <TableCell align="end">
                  <GroupCountCell value={counts.get(group.id)} pick={pickLibraries} />
                </TableCell>
              )}
              <TableCell nowrap>
                {created ?? <span className="text-muted-foreground">{t('groups.createdUnknown')}</span>}
              </TableCell>
              <TableCell align="end">
                <IconButton
                  label={t('groups.open')}
                  describedBy={nameId(index)}
                  onClick={() => onOpen(group)}
                  icon={Eye}
                />
              </TableCell>
            </TableRow>
          );
        },
      }}
    />
  );
}
