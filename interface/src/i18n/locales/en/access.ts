import type { Texts } from '../../types';

const access: Texts = {
  heading: 'Permissions',
  libraryCount_one: '{{count}} library',
  libraryCount_few: '{{count}} libraries',
  libraryCount_other: '{{count}} libraries',
  summaryFull: 'full access',
  summaryReadOnly: 'read only',
  summaryNone: 'no access',
  summaryUnknown: 'uncertain',
  toneNone: 'No access',
  uncertainHint:
    'The exact permission is uncertain: some path carried a permission code the server did not name, or the lookup failed.',
  showAllLibraries: 'Show every library',
  allLibrariesLoading: 'Loading every library…',
  allLibrariesError: 'The full library list failed to load, so the “no access” rows are missing. ({{detail}})',
  allLibrariesTruncated:
    'The library list is cut short: paging hit the built-in cap. The “no access” rows may be incomplete.',
  searchLibraries: 'Search libraries',
  noFilterMatches: 'No library matches the filter.',
  loading: 'Loading permissions…',
  empty: 'This user has access to no libraries.',
  reload: 'Reload',
  publicSharesNotShown:
    "This view CANNOT show public shares (“anyone with the link”, or organisation-wide): the server's admin API does not expose them. If the user also reaches something that way, it does not appear here.",
  pathOwned: 'Own library',
  pathDirectShare: 'Direct share — {{permission}}',
  pathDirectShareUnknown: 'Direct share — the permission could not be retrieved',
  pathViaGroup: 'Through the “{{group}}” group — {{permission}}',
  ownedNoAction: 'Removing ownership is a transfer — do it in the library details view.',
  groupOwnerNoAction:
    'The user owns this group, so they cannot be removed from it — transfer the group to someone else first, in the group details view.',
  strongestOwner: 'Owner',
  strongestExactly: '{{permission}}',
  strongestAtLeast: 'at least {{permission}}',
  strongestUnknown: 'cannot be determined',
  sever: 'Sever',
  severTitle: 'Sever access',
  confirmRevokeShare: 'This revokes the direct share on this library. The owner can grant it again later.',
  confirmLeaveGroup:
    "This removes the user from the “{{group}}” group. WARNING: it ends their access to ALL of that group's libraries, not just this one.",
  confirmYes: 'Sever',
  cancel: 'Cancel',
  ownedError: 'The libraries the user owns failed to load — the list may be incomplete. ({{detail}})',
  besharedError: 'The libraries shared with the user failed to load — the list may be incomplete. ({{detail}})',
  groupsError: "The user's groups failed to load — the list may be incomplete. ({{detail}})",
  groupError: 'The libraries of the “{{group}}” group failed to load — the list may be incomplete. ({{detail}})',
  permissionLookupError:
    'The permission could not be retrieved for some directly shared libraries — they are still listed below, just with an unknown permission. ({{detail}})',
};

export default access;
