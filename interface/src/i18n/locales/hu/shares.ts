import type { Texts } from '../../types';

const shares: Texts = {
  permissionR: 'Csak olvasás',
  permissionRw: 'Olvasás és írás',
  permissionAdmin: 'Mappa-adminisztrátor',
  permissionUnknown: 'A szerver saját jogosultsága: {{code}}',
  matrixHeading: 'Hozzáférés',
  matrixRows: 'Felek és jogosultságaik',
  rootOnlyHint:
    'Ezek a könyvtár szintű megosztások. Az almappák megosztásait a szerver csak a teljes fa bejárásával adná ki.',
  publicSharesNotShown:
    'A nyilvános megosztások („bárki a linkkel” vagy szervezeti szintű) nem szerepelnek: a szerver adminisztrátori API-ja nem adja ki őket.',
  noCreateHint: 'Innen nem adhatsz új hozzáférést; a megosztást a könyvtár tulajdonosa hozza létre.',
  loading: 'Megosztások betöltése…',
  empty: 'Ez a könyvtár senkivel sincs megosztva.',
  usersMissing: 'A felhasználói megosztások nem töltődtek be, így a lista hiányos.',
  groupsMissing: 'A csoportos megosztások nem töltődtek be, így a lista hiányos.',
  colSubject: 'Alany',
  colNoAccess: 'Nincs hozzáférés',
  ownerRow: 'tulajdonos — ez a jogosultság nem módosítható',
  setPermission: 'Beállítás: {{permission}}',
  revokeCell: 'Hozzáférés visszavonása',
  revokeTitle: 'Megosztás visszavonása',
  revokeWarning:
    'Ez a fél azonnal elveszíti a hozzáférését ehhez a könyvtárhoz. A tulajdonos később újra megoszthatja.',
  revokeIrreversible: 'Ezt innen nem tudod visszacsinálni — csak a könyvtár tulajdonosa adhat újra hozzáférést.',
  revokeConfirm: 'Visszavonás',
  cancel: 'Mégse',
  revoked: '{{name}} már nem fér hozzá.',
  expandGroup: 'Mutasd, kiket enged be ez a csoport',
  collapseGroup: 'A csoport tagjainak elrejtése',
  groupMemberCount_one: '{{count}} tag jut be ezen a csoporton át',
  groupMemberCount_few: '{{count}} tag jut be ezen a csoporton át',
  groupMemberCount_other: '{{count}} tag jut be ezen a csoporton át',
  groupMemberCountUnknown: 'A csoport tagjai ezen az úton jutnak be.',
  loadMoreMembers: 'Továbbiak betöltése',
  membersMissing: 'A csoport tagjai nem töltődtek be.',
  membersNotEditable: 'Egy tag jogosultsága nem állítható egyenként; a jogosultság a csoport sorában van.',
  alsoDirect: 'közvetlen megosztása is van ({{permission}})',
  alsoDirectUnranked: 'két úton is hozzáfér',
  directSharesUnknown: 'A könyvtár közvetlen megosztásai ismeretlenek — a lekérés nem sikerült.',
  membersTruncated: 'A taglista csonka — a csoport nagyobb annál, amennyit be lehetett tölteni.',
  viewLabel: 'Megosztások nézete',
  tabMap: 'Megosztási térkép',
  tabLinks: 'Linkek',
};

export default shares;
