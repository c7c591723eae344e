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
  groupCreated: 'Grupul {{name}} a fost creat.',
  renamed: 'Numele a fost schimbat în {{name}}.',
  ownershipTransferred: '{{name}} este noul proprietar.',
  groupDeleted: 'Grupul {{name}} a fost șters.',
  libraryReadOnly: 'Biblioteca este acum doar pentru citire.',
  libraryWritable: 'Biblioteca este din nou editabilă.',
  libraryTrashed: '{{name}} a fost mutată în coș.',
  libraryRestored: '{{name}} a fost restaurată din coș.',
  libraryPurged: '{{name}} a fost ștearsă definitiv.',
  trashEmptied: 'Coșul a fost golit.',
};

export default feedback;
