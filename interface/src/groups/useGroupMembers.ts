import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { useCommandRead } from '@/ipc/useCommandRead';
import { markFocus, returnFocus } from '@/lib/focus-return';
import { accountLabelOf } from '@/lib/identity';
import { addGroupMembers, listGroupMembers, removeGroupMember, setGroupMemberAdmin } from './commands';
import { MEMBERS_PAGE_SIZE, isOwner, memberTotalOf } from './members';
import type { GroupMemberDto, GroupMembersDto } from './types';

/**
 * The pages read so far, as one: their members in order, with the paging of the last (`page` 0 when
 * none is read) and the member figure they give.
 */
type ReadPages = GroupMembersDto & { page: number; total: number | null };

/** The pages read, the `shown` ones (none for page 1) followed by `next`. */
const joined = (shown: GroupMemberDto[], next: GroupMembersDto, page: number): ReadPages => {
  const members = [...shown, ...next.members];
  return { ...next, members, page, total: memberTotalOf(next, members.length) };
};

const pageOf = async (groupId: number, page: number) =>
  joined([], await listGroupMembers(groupId, page, MEMBERS_PAGE_SIZE), page);

/** The members of one group in pages of 50, and the changes made to them with their notices. */
export function useGroupMembers(group: { id: number; name: string }) {
  const { t } = useTranslation();
  const groupId = group.id;
  const [pendingEmail, setPendingEmail] = useState<string | null>(null);
  // The name of the newest reply, for notices written right after a reload and after a failed one.
  const groupName = useRef(group.name);
  // A change's refusal stands on the read's line, which the next read to start clears. A failed first
  // page empties the list but keeps what the last reply said of the group: its figure, and whether it
  // has more than a page. No page is read then, so "load more" reads page 1 rather than append a later
  // page to nothing.
  const read = useCommandRead(() => pageOf(groupId, 1), [groupId], {
    keepOnFailure: (shown) => shown && { ...shown, members: [], page: 0 },
    onData: (reply) => {
      groupName.current = reply.groupName;
    },
  });
  const members = read.data?.members ?? [];

  /** Reads the first page again, or appends a later one; never rejects: a failure is shown above the table. */
  const load = useCallback(
    (page: number, append: boolean) => {
      if (!append) return read.reload();
      // A failed "load more" keeps what was already loaded.
      return read.reload({
        read: () => pageOf(groupId, page),
        merge: (shown, next) => joined(shown?.members ?? [], next, page),
        keepOnFailure: true,
      });
    },
    [groupId, read.reload],
  );

  /** Runs one change of a member; false when it failed and its message is shown. */
  const changeMember = async (member: GroupMemberDto, request: () => Promise<unknown>) => {
    // The member's buttons are disabled while the change runs, which drops the focus: it comes back
    // to the same button, or, once the member is gone from the list, to the row now in its place.
    const started = markFocus();
    setPendingEmail(member.email);
    read.showError(null);
    try {
      await request();
      await load(1, false);
      return true;
    } catch (failure) {
      read.showError(errorMessage(failure));
      return false;
    } finally {
      setPendingEmail(null);
      returnFocus(started);
    }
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

  return {
    members,
    memberTotal: read.data?.total ?? null,
    hasNext: read.data?.hasNext ?? false,
    page: read.data?.page ?? 1,
    loading: read.loading,
    error: read.error,
    groupName: read.data?.groupName ?? groupName.current,
    pendingEmail,
    load,
    toggleAdmin,
    remove,
  };
}
