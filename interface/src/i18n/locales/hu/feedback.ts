import type { Texts } from '../../types';

const feedback: Texts = {
  undo: 'Visszavonás',
  undoFailedTitle: 'A visszavonás nem sikerült.',
  dismiss: 'Bezárás',
  profileSaved: 'Kapcsolat mentve.',
  profileDeleted: '{{name}} törölve.',
  userActivated: '{{name}} aktiválva.',
  userDeactivated: '{{name}} inaktiválva.',
  adminGranted: '{{name}} mostantól rendszergazda.',
  adminRevoked: '{{name}} már nem rendszergazda.',
  userCreated: '{{name}} létrehozva.',
  userDeleted: '{{name}} törölve.',
  saved: 'A módosítások mentve.',
  memberAdded: '{{name}} hozzáadva ehhez a csoporthoz: {{group}}.',
  memberRemoved: '{{name}} már nem tagja ennek a csoportnak: {{group}} — az ezen keresztül kapott hozzáférés megszűnt.',
  memberRestored: '{{name}} újra tagja ennek a csoportnak: {{group}}.',
  groupCreated: '{{name}} létrehozva.',
  renamed: 'Átnevezve erre: {{name}}.',
  ownershipTransferred: '{{name}} az új tulajdonos.',
  groupDeleted: '{{name}} törölve.',
  libraryReadOnly: 'A könyvtár mostantól csak olvasható.',
  libraryWritable: 'A könyvtár ismét írható.',
  libraryTrashed: '{{name}} a lomtárba került.',
  libraryRestored: '{{name}} visszaállítva a lomtárból.',
  libraryPurged: '{{name}} véglegesen törölve.',
  trashEmptied: 'A lomtár kiürítve.',
};

export default feedback;
