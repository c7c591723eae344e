import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { accountLabelOf } from '@/lib/identity';
import { addGroupMembers, listGroupMembers, removeGroupMember, setGroupMemberAdmin } from './commands';
import { MEMBERS_PAGE_SIZE, isOwner, memberTotalOf } from './members';
import type { GroupMemberDto } from './types';

export interface GroupMembersState {
  members: GroupMemberDto[];
  memberTotal: number | null;
  hasNext: boolean;
  page: number;
  loading: boolean;
  error: string | null;
  groupName: string;
  pendingEmail: string | null;
}

/** The members of one group in pages of 50, and the changes made to them with their notices. */
export function useGroupMembers(group: { id: number; name: string }) {
  const { t } = useTranslation();
  const groupId = group.id;
  const [state, setState] = useState<GroupMembersState>({
    members: [],
    memberTotal: null,
    hasNext: false,
    page: 1,
    loading: false,
    error: null,
    groupName: group.name,
    pendingEmail: null,
  });
  const [tickets] = useState(requestTickets);
  // The name of the newest reply, for notices written right after a reload.
  const groupName = useRef(group.name);
  const change = (update: Partial<GroupMembersState>) => setState((previous) => ({ ...previous, ...update }));

  /** Never rejects: a failure is shown above the table. */
  const load = useCallback(
    async (page: number, append: boolean) => {
      const request = tickets.take();
      change({ loading: true, error: null });
      try {
        const reply = await listGroupMembers(groupId, page, MEMBERS_PAGE_SIZE);
        if (!tickets.isCurrent(request)) return;
        groupName.current = reply.groupName;
        setState((previous) => {
          const members = append ? [...previous.members, ...reply.members] : reply.members;
          return {
            ...previous,
            members,
            memberTotal: memberTotalOf(reply, members.length),
            hasNext: reply.hasNext,
            page,
            groupName: reply.groupName,
            loading: false,
          };
        });
      } catch (failure) {
        if (!tickets.isCurrent(request)) return;
        // A failed "load more" keeps what was already loaded.
        setState((previous) => ({
          ...previous,
          members: append ? previous.members : [],
          error: errorMessage(failure),
          loading: false,
        }));
      }
    },
    [groupId, tickets],
  );

  useEffect(() => {
    void load(1, false);
    // Replies arriving after the view is gone are dropped.
    return () => {
      tickets.take();
    };
  }, [load, tickets]);

  /** Runs one change of a member; false when it failed and its message is shown. */
  const changeMember = async (member: GroupMemberDto, request: () => Promise<unknown>) => {
    change({ pendingEmail: member.email, error: null });
    try {
      await request();
    } catch (failure) {
      change({ error: errorMessage(failure), pendingEmail: null });
      return false;
    }
    await load(1, false);
    change({ pendingEmail: null });
    return true;
  };

  const toggleAdmin = async (member: GroupMemberDto) => {
    const done = await changeMember(member, () =>
      setGroupMemberAdmin(groupId, member.email, !member.isAdmin, isOwner(member)),
    );
    if (!done) return;
    notify(t(member.isAdmin ? 'feedback.adminRevoked' : 'feedback.adminGranted', { name: accountLabelOf(member) }));
  };

  const remove = async (member: GroupMemberDto) => {
    const done = await changeMember(member, () => removeGroupMember(groupId, member.email, isOwner(member)));
    if (!done) return;
    const values = { name: accountLabelOf(member), group: groupName.current };
    notify(t('feedback.memberRemoved', values), {
      undoneMessage: t('feedback.memberRestored', values),
      run: async () => {
        const outcome = await addGroupMembers(groupId, [member.email]);
        const refused = outcome.failed[0];
        // The server's own words become the undo's failure text.
        if (refused) throw refused.errorMsg;
        if (member.isAdmin) await setGroupMemberAdmin(groupId, member.email, true, false);
        await load(1, false);
      },
    });
  };

  return { ...state, load, toggleAdmin, remove };
}
