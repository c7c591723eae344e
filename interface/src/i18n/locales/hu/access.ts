import type { Texts } from '../../types';

const access: Texts = {
  heading: 'Jogosultságok',
  libraryCount_one: '{{count}} könyvtár',
  libraryCount_few: '{{count}} könyvtár',
  libraryCount_other: '{{count}} könyvtár',
  summaryFull: 'teljes hozzáférés',
  summaryReadOnly: 'csak olvasás',
  summaryNone: 'nincs hozzáférés',
  summaryUnknown: 'bizonytalan',
  toneNone: 'Nincs hozzáférés',
  uncertainHint:
    'A pontos jogosultság bizonytalan: valamelyik út olyan jogosultságkódot hordozott, amelyet a szerver nem nevezett meg, vagy a lekérdezés nem sikerült.',
  showAllLibraries: 'Minden könyvtár mutatása',
  allLibrariesLoading: 'Minden könyvtár betöltése…',
  allLibrariesError:
    'A teljes könyvtárlista nem töltődött be, ezért hiányoznak a „nincs hozzáférés” sorok. ({{detail}})',
  allLibrariesTruncated:
    'A könyvtárlista csonka: a lapozás elérte a beépített korlátot. A „nincs hozzáférés” sorok hiányosak lehetnek.',
  searchLibraries: 'Könyvtárak keresése',
  noFilterMatches: 'Egy könyvtár sem felel meg a szűrésnek.',
  loading: 'Jogosultságok betöltése…',
  empty: 'Ez a felhasználó egyetlen könyvtárhoz sem fér hozzá.',
  reload: 'Újratöltés',
  publicSharesNotShown:
    'Ez a nézet NEM tudja mutatni a nyilvános megosztásokat („bárki a linkkel” vagy szervezeti szintű): a szerver adminisztrátori API-ja nem adja ki őket. Ha a felhasználó így is elér valamit, az itt nem jelenik meg.',
  pathOwned: 'Saját könyvtár',
  pathDirectShare: 'Közvetlen megosztás — {{permission}}',
  pathDirectShareUnknown: 'Közvetlen megosztás — a jogosultságot nem sikerült lekérni',
  pathViaGroup: 'A(z) „{{group}}” csoporton át — {{permission}}',
  ownedNoAction: 'A tulajdon elvétele átadás — a könyvtár részletes nézetében végezd el.',
  groupOwnerNoAction:
    'A felhasználó ennek a csoportnak a tulajdonosa, ezért nem távolítható el belőle — előbb add át a csoportot valaki másnak a csoport részletes nézetében.',
  strongestOwner: 'Tulajdonos',
  strongestExactly: '{{permission}}',
  strongestAtLeast: 'legalább {{permission}}',
  strongestUnknown: 'nem állapítható meg',
  sever: 'Megszakítás',
  severTitle: 'Hozzáférés megszakítása',
  confirmRevokeShare: 'Ez visszavonja a könyvtár közvetlen megosztását. A tulajdonos később újra megadhatja.',
  confirmLeaveGroup:
    'Ez eltávolítja a felhasználót a(z) „{{group}}” csoportból. FIGYELEM: így a csoport ÖSSZES könyvtárához megszűnik a hozzáférése, nem csak ehhez.',
  confirmYes: 'Megszakítás',
  cancel: 'Mégse',
  ownedError: 'A felhasználó saját könyvtárai nem töltődtek be — a lista hiányos lehet. ({{detail}})',
  besharedError: 'A felhasználóval megosztott könyvtárak nem töltődtek be — a lista hiányos lehet. ({{detail}})',
  groupsError: 'A felhasználó csoportjai nem töltődtek be — a lista hiányos lehet. ({{detail}})',
  groupError: 'A(z) „{{group}}” csoport könyvtárai nem töltődtek be — a lista hiányos lehet. ({{detail}})',
  permissionLookupError:
    'Néhány közvetlenül megosztott könyvtárnál nem sikerült lekérni a jogosultságot — lent ezek is szerepelnek, csak ismeretlen jogosultsággal. ({{detail}})',
};

export default access;
