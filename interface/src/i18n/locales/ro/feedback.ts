import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Anulează',
  undoFailedTitle: 'Anularea nu a reușit.',
  dismiss: 'Închide',
  profileSaved: 'Conexiunea a fost salvată.',
  profileDeleted: 'Conexiunea {{name}} a fost ștearsă.',
};

export default feedback;
