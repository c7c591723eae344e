import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Visszavonás',
  undoFailedTitle: 'A visszavonás nem sikerült.',
  dismiss: 'Bezárás',
  profileSaved: 'Kapcsolat mentve.',
  profileDeleted: '{{name}} törölve.',
};

export default feedback;
