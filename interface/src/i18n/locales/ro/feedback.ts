import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Anulează',
  undoFailedTitle: 'Anularea nu a reușit.',
  dismiss: 'Închide',
  profileSaved: 'Conexiunea a fost salvată.',
  profileDeleted: 'Conexiunea {{name}} a fost ștearsă.',
  userActivated: 'Contul {{name}} a fost activat.',
  userDeactivated: 'Contul {{name}} a fost dezactivat.',
  adminGranted: '{{name}} este acum administrator.',
  adminRevoked: '{{name}} nu mai este administrator.',
  userCreated: 'Contul {{name}} a fost creat.',
  userDeleted: 'Contul {{name}} a fost șters.',
  saved: 'Modificările au fost salvate.',
  memberAdded: 'Contul {{name}} a fost adăugat în grupul {{group}}.',
  memberRemoved: 'Contul {{name}} a fost eliminat din grupul {{group}} — accesul obținut prin acesta nu mai există.',
  memberRestored: 'Contul {{name}} este din nou în grupul {{group}}.',
};

export default feedback;
