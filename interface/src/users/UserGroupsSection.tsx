import { useCallback, useEffect, useRef, useState } from 'react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { DataTable } from '@/components/ui/data-table';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { useIndexKey } from '@/components/ui/virtual-rows';
import { InlineError } from '@/components/ui/inline-error';
import { ROW_HEIGHT, TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { notify } from '@/feedback/store';
import { DESTRUCTIVE, focusKeyOf } from '@/lib/focus-return';
import { useCommandRead } from '@/ipc/useCommandRead';
import { useCommandRun } from '@/ipc/useCommandRun';
import { AddUserToGroupPanel } from './AddUserToGroupPanel';
import { addUserToGroup, listUserGroups, removeUserFromGroup, setGroupMemberAdmin } from '@/groups/commands';
import type { UserGroupDto } from '@/groups/types';

export interface UserGroupsSectionProps {
  email: string;
  /** Libraries the account reaches through each group; null while unknown. */
  grants: ReadonlyMap<number, number> | null;
  /** Groups whose libraries could not be read. */
  unknownGroupIds: ReadonlySet<number>;
}

const roleKeys = { Owner: 'groups.roleOwner', Admin: 'groups.roleAdmin', Member: 'groups.roleMember' } as const;

const NO_GROUPS: readonly UserGroupDto[] = [];
const groupKey = (group: UserGroupDto) => group.id;

function grantsText(
  t: TFunction,
  groupId: number,
  grants: ReadonlyMap<number, number> | null,
  unknown: ReadonlySet<number>,
) {
  if (grants === null || unknown.has(groupId)) return '—';
  const count = grants.get(groupId) ?? 0;
  return count === 0 ? t('users.groupGrantsNone') : t('users.groupGrantsCount', { count });
}

export function UserGroupsSection({ email, grants, unknownGroupIds }: UserGroupsSectionProps) {
  const { t } = useTranslation();
  const nameId = useRowNameIds();
  const read = useCommandRead(() => listUserGroups(email), [email]);
  const removal = useCommandRun();
  const [removingId, setRemovingId] = useState<number | null>(null);
  const [adding, setAdding] = useState(false);
  const addButton = useRef<HTMLButtonElement>(null);
  const { clearError } = removal;
  const groups = read.data ?? NO_GROUPS;
  const getKey = useIndexKey(groups, groupKey);
  const loading = read.loading;
  const error = read.error ?? removal.error;

  // Each read shows the list afresh, so a removal's refusal goes with the list it was shown on.
  // Later reloads (after a removal or its undo) go to the account shown by then.
  useEffect(clearError, [email, clearError]);
  const readAgain = read.reload;
  const reload = useCallback(() => {
    clearError();
    return readAgain();
  }, [clearError, readAgain]);

  // Once the group is left, the focus goes to the row in its place, on a control that does not
  // remove; a row's only control is its Remove, so that is the Add to group after the list, or the
  // notice that stands where the list was once none is left.
  const leave = async (group: UserGroupDto) => {
    setRemovingId(group.id);
    await removal.run(
      async () => {
        await removeUserFromGroup(group.id, email, false);
        await reload();
        const names = { name: email, group: group.name };
        notify(t('feedback.memberRemoved', names), {
          run: async () => {
            await addUserToGroup(group.id, email);
            if (group.role === 'Admin') await setGroupMemberAdmin(group.id, email, true, false);
            await reload();
          },
          undoneMessage: t('feedback.memberRestored', names),
        });
      },
      () => addButton.current,
    );
    setRemovingId(null);
  };

  const heading = t('users.groups');
  return (
    <Card role="region" aria-label={heading}>
      <CardContent className="space-y-3 p-6">
        <h3 className="text-sm font-semibold">{heading}</h3>
        {error !== null && <InlineError message={error} form="box" />}
        {loading && <p className="text-sm text-muted-foreground">{t('users.groupsLoading')}</p>}
        {!loading && error === null && groups.length === 0 && (
          <p className="text-sm text-muted-foreground">{t('users.noGroups')}</p>
        )}
        {!loading && groups.length > 0 && (
          <DataTable
            columns={[
              { key: 'name', label: t('groups.name') },
              { key: 'role', label: t('users.groupRole') },
              { key: 'grants', label: t('users.groupGrantsColumn'), srOnly: true },
              { key: 'actions', label: t('groups.actions'), srOnly: true },
            ]}
            virtual={{
              label: t('users.groupsTable'),
              count: groups.length,
              // An object's row at the regular spacing, its Remove a small button.
              estimateSize: () => ROW_HEIGHT.regular,
              getKey,
              renderRow: (index, place) => {
                const group = groups[index]!;
                return (
                  <TableRow {...place} {...focusKeyOf('user-group', group.id)}>
                    <TableCell id={nameId(index)} className="font-medium">
                      {group.name}
                    </TableCell>
                    <TableCell>{t(roleKeys[group.role] ?? roleKeys.Member)}</TableCell>
                    <TableCell className="text-muted-foreground">
                      {grantsText(t, group.id, grants, unknownGroupIds)}
                    </TableCell>
                    <TableCell align="end">
                      {group.role === 'Owner' ? (
                        // As tall as the Remove of the other rows, so that the owner's row stands as tall as theirs.
                        <span className="inline-flex h-9 items-center text-xs text-muted-foreground">
                          {t('users.ownerCannotLeave')}
                        </span>
                      ) : (
                        // An outline in the error colour, as the confirmation panels draw theirs: it takes access away.
                        <Button
                          type="button"
                          variant="outline"
                          size="sm"
                          className="border-status-error text-status-error hover:bg-status-error-bg"
                          aria-describedby={nameId(index)}
                          {...{ [DESTRUCTIVE]: '' }}
                          disabled={removingId === group.id}
                          onClick={() => void leave(group)}
                        >
                          {t('users.removeFromGroup')}
                        </Button>
                      )}
                    </TableCell>
                  </TableRow>
                );
              },
            }}
          />
        )}
        {adding ? (
          <AddUserToGroupPanel
            email={email}
            memberGroupIds={new Set(groups.map((group) => group.id))}
            onDone={() => {
              setAdding(false);
              void reload();
            }}
            onCancel={() => setAdding(false)}
          />
        ) : (
          <Button ref={addButton} type="button" variant="outline" size="sm" onClick={() => setAdding(true)}>
            {t('users.addToGroup')}
          </Button>
        )}
      </CardContent>
    </Card>
  );
}
