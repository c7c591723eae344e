import type { Texts } from '../../types';

const shares: Texts = {
  permissionR: 'Read only',
  permissionRw: 'Read and write',
  permissionAdmin: 'Folder administrator',
  permissionUnknown: "The server's own permission: {{code}}",
  matrixHeading: 'Access',
  rootOnlyHint:
    'These are the library-level shares. The server would only reveal sub-folder shares by walking the whole tree.',
  publicSharesNotShown:
    "Public shares (“anyone with the link”, or organisation-wide) are not listed: the server's admin API does not expose them.",
  noCreateHint: 'New access cannot be granted from here; the library owner creates the share.',
  loading: 'Loading shares…',
  empty: 'This library is not shared with anyone.',
  usersMissing: 'The user shares did not load, so this list is incomplete.',
  groupsMissing: 'The group shares did not load, so this list is incomplete.',
  colSubject: 'Subject',
  colNoAccess: 'No access',
  ownerRow: 'owner — this permission cannot be changed',
  setPermission: 'Set to {{permission}}',
  revokeCell: 'Revoke access',
  revokeTitle: 'Revoke share',
  revokeWarning: 'This party loses access to this library immediately. The owner can share it again later.',
  revokeIrreversible: 'This cannot be undone from here — only the library owner can grant access again.',
  revokeConfirm: 'Revoke it',
  cancel: 'Cancel',
  revoked: '{{name}} no longer has access.',
  expandGroup: 'Show who this group lets in',
  collapseGroup: "Hide the group's members",
  groupMemberCount_one: '{{count}} member gets in through this group',
  groupMemberCount_few: '{{count}} members get in through this group',
  groupMemberCount_other: '{{count}} members get in through this group',
  groupMemberCountUnknown: "The group's members get in through this path.",
  loadMoreMembers: 'Load more',
  membersMissing: "The group's members did not load.",
  membersNotEditable: "A member's permission cannot be set individually; the permission lives on the group's row.",
  alsoDirect: 'also has a direct share ({{permission}})',
  alsoDirectUnranked: 'has access through two paths',
  directSharesUnknown: 'Direct shares for this library are unknown — the fetch failed.',
  membersTruncated: 'The member list is truncated — the group is larger than what could be loaded.',
};

export default shares;
