import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Undo',
  undoFailedTitle: 'The undo failed.',
  dismiss: 'Dismiss',
  groupCreated: '{{name}} created.',
  renamed: 'Renamed to {{name}}.',
  adminGranted: '{{name}} is now an administrator.',
  adminRevoked: '{{name}} is no longer an administrator.',
  memberRemoved: '{{name}} removed from {{group}} — access gained through it is gone.',
  memberRestored: '{{name}} is back in {{group}}.',
  ownershipTransferred: '{{name}} is the new owner.',
  groupDeleted: '{{name}} deleted.',
};

export default feedback;
