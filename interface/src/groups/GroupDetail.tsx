import { useState } from 'react';
import { UserPlus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { notify } from '@/feedback/store';
import { AddGroupMembersPanel } from './AddGroupMembersPanel';
import { DeleteGroupPanel } from './DeleteGroupPanel';
import { GroupForm } from './GroupForm';
import { GroupHeader } from './GroupHeader';
import { GroupLibrariesSection } from './GroupLibrariesSection';
import { GroupMembersTable } from './GroupMembersTable';
import { useGroupsStore } from './store';
import { TransferGroupOwnerForm } from './TransferGroupOwnerForm';
import type { GroupDto } from './types';
import { useGroupMembers } from './useGroupMembers';

export interface GroupDetailProps {
  group: GroupDto;
  onBack: () => void;
}

type Panel = 'none' | 'rename' | 'transfer' | 'delete';

const refreshGroupsList = () => void useGroupsStore.getState().refresh();

export function GroupDetail({ group, onBack }: GroupDetailProps) {
  const { t } = useTranslation();
  const members = useGroupMembers(group);
  const [panel, setPanel] = useState<Panel>('none');
  const [adding, setAdding] = useState(false);
  const [updatedGroup, setUpdatedGroup] = useState<GroupDto | null>(null);
  const [libraryCount, setLibraryCount] = useState<number | null>(null);
  const shown = { ...(updatedGroup ?? group), name: members.groupName };
  const closePanel = () => setPanel('none');
  const reloadMembers = () => void members.load(1, false);

  const heading =
    members.memberTotal === null
      ? t('groups.memberCount', { count: members.members.length })
      : t('groups.memberCountOf', { loaded: members.members.length, total: members.memberTotal });

  return (
    <div className="space-y-4">
      <GroupHeader
        group={updatedGroup ?? group}
        name={members.groupName}
        memberTotal={members.memberTotal}
        libraryCount={libraryCount}
        onBack={onBack}
        onRename={() => setPanel('rename')}
        onTransfer={() => setPanel('transfer')}
        onDelete={() => setPanel('delete')}
      />

      {panel === 'rename' && (
        <GroupForm
          group={shown}
          onDone={() => {
            closePanel();
            reloadMembers();
            refreshGroupsList();
          }}
          onCancel={closePanel}
        />
      )}
      {panel === 'transfer' && (
        <TransferGroupOwnerForm
          group={shown}
          onDone={(updated) => {
            closePanel();
            setUpdatedGroup(updated);
            notify(t('feedback.ownershipTransferred', { name: updated.ownerName }));
            reloadMembers();
            refreshGroupsList();
          }}
          onCancel={closePanel}
        />
      )}
      {panel === 'delete' && (
        <DeleteGroupPanel
          group={shown}
          onDone={() => {
            closePanel();
            notify(t('feedback.groupDeleted', { name: members.groupName }));
            refreshGroupsList();
            onBack();
          }}
          onCancel={closePanel}
        />
      )}

      <Card>
        <CardContent className="space-y-3 pt-6">
          <section aria-label={heading} className="space-y-3">
            <div className="flex items-center justify-between gap-4">
              <h2 className="font-medium">{heading}</h2>
              {!adding && (
                <Button type="button" size="sm" onClick={() => setAdding(true)}>
                  <UserPlus className="size-4" aria-hidden="true" />
                  {t('groups.addMembers')}
                </Button>
              )}
            </div>
            {adding && (
              <AddGroupMembersPanel
                groupId={group.id}
                onAdded={reloadMembers}
                onDone={() => setAdding(false)}
                onCancel={() => setAdding(false)}
              />
            )}
            {members.error !== null && <InlineError form="box" message={members.error} />}
            <GroupMembersTable
              members={members.members}
              pendingEmail={members.pendingEmail}
              onToggleAdmin={(member) => void members.toggleAdmin(member)}
              onRemove={(member) => void members.remove(member)}
            />
            {members.hasNext && (
              <Button
                type="button"
                variant="outline"
                size="sm"
                disabled={members.loading}
                onClick={() => void members.load(members.page + 1, true)}
              >
                {t('groups.loadMore')}
              </Button>
            )}
          </section>
        </CardContent>
      </Card>

      <GroupLibrariesSection groupId={group.id} onCountChange={setLibraryCount} />
    </div>
  );
}
