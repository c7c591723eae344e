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
};

export default feedback;
