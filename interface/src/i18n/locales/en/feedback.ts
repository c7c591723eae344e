import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Undo',
  undoFailedTitle: 'The undo failed.',
  dismiss: 'Dismiss',
};

export default feedback;
