import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Visszavonás',
  undoFailedTitle: 'A visszavonás nem sikerült.',
  dismiss: 'Bezárás',
  groupCreated: '{{name}} létrehozva.',
  renamed: 'Átnevezve erre: {{name}}.',
  adminGranted: '{{name}} mostantól adminisztrátor.',
  adminRevoked: '{{name}} már nem adminisztrátor.',
  memberRemoved: '{{name}} eltávolítva a(z) {{group}} csoportból — az ezen keresztül kapott hozzáférés megszűnt.',
  memberRestored: '{{name}} újra a(z) {{group}} csoport tagja.',
  ownershipTransferred: '{{name}} az új tulajdonos.',
  groupDeleted: '{{name}} törölve.',
};

export default feedback;
