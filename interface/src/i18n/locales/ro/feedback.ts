import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Anulează',
  undoFailedTitle: 'Anularea nu a reușit.',
  dismiss: 'Închide',
};

export default feedback;
