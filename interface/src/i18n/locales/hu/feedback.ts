import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Visszavonás',
  undoFailedTitle: 'A visszavonás nem sikerült.',
  dismiss: 'Bezárás',
};

export default feedback;
