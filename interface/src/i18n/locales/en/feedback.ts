import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Undo',
  undoFailedTitle: 'The undo failed.',
  dismiss: 'Dismiss',
  profileSaved: 'Connection saved.',
  profileDeleted: '{{name}} deleted.',
  userActivated: '{{name}} activated.',
  userDeactivated: '{{name}} deactivated.',
  adminGranted: '{{name}} is now an administrator.',
  adminRevoked: '{{name}} is no longer an administrator.',
  userCreated: '{{name}} created.',
  userDeleted: '{{name}} deleted.',
  saved: 'Changes saved.',
  memberAdded: '{{name}} added to {{group}}.',
  memberRemoved: '{{name}} removed from {{group}} — access gained through it is gone.',
  memberRestored: '{{name}} is back in {{group}}.',
  groupCreated: '{{name}} created.',
  renamed: 'Renamed to {{name}}.',
  ownershipTransferred: '{{name}} is the new owner.',
  groupDeleted: '{{name}} deleted.',
  libraryReadOnly: 'The library is now read-only.',
  libraryWritable: 'The library is writable again.',
  libraryTrashed: '{{name}} moved to the trash.',
  libraryRestored: '{{name}} restored from the trash.',
  libraryPurged: '{{name}} permanently deleted.',
  trashEmptied: 'Trash emptied.',
};

export default feedback;
