import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Anulează',
  undoFailedTitle: 'Anularea nu a reușit.',
  dismiss: 'Închide',
  groupCreated: '{{name}} a fost creat.',
  renamed: 'Numele a fost schimbat în {{name}}.',
  adminGranted: '{{name}} este acum administrator.',
  adminRevoked: '{{name}} nu mai este administrator.',
  memberRemoved: '{{name}} nu mai face parte din {{group}} — accesul primit prin acest grup a fost retras.',
  memberRestored: '{{name}} este din nou în {{group}}.',
  ownershipTransferred: '{{name}} este noul proprietar.',
  groupDeleted: '{{name}} a fost șters.',
};

export default feedback;
