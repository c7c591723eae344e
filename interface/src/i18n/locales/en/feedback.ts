import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Undo',
  undoFailedTitle: 'The undo failed.',
  dismiss: 'Dismiss',
  profileSaved: 'Connection saved.',
  profileDeleted: '{{name}} deleted.',
};

export default feedback;
