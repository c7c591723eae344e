import type { Texts } from '../../types';

const shares: Texts = {
  permissionR: 'Doar citire',
  permissionRw: 'Citire și scriere',
  permissionAdmin: 'Administrator de dosar',
  permissionUnknown: 'Permisiunea proprie a serverului: {{code}}',
  matrixHeading: 'Acces',
  rootOnlyHint:
    'Acestea sunt partajările la nivel de bibliotecă. Serverul ar dezvălui partajările subdosarelor doar parcurgând tot arborele.',
  publicSharesNotShown:
    'Partajările publice („oricine are linkul” sau la nivelul organizației) nu apar: API-ul de administrare al serverului nu le expune.',
  noCreateHint: 'De aici nu poți acorda acces nou; partajarea o creează proprietarul bibliotecii.',
  loading: 'Se încarcă partajările…',
  empty: 'Această bibliotecă nu este partajată cu nimeni.',
  usersMissing: 'Partajările către utilizatori nu s-au încărcat, deci lista este incompletă.',
  groupsMissing: 'Partajările către grupuri nu s-au încărcat, deci lista este incompletă.',
  colSubject: 'Subiect',
  colNoAccess: 'Fără acces',
  ownerRow: 'proprietar — această permisiune nu poate fi schimbată',
  setPermission: 'Setează la {{permission}}',
  revokeCell: 'Revocă accesul',
  revokeTitle: 'Revocă partajarea',
  revokeWarning: 'Această parte pierde imediat accesul la bibliotecă. Proprietarul o poate partaja din nou mai târziu.',
  revokeIrreversible: 'Nu poți anula asta de aici — doar proprietarul bibliotecii poate acorda din nou acces.',
  revokeConfirm: 'Revocă',
  cancel: 'Anulează',
  revoked: '{{name}} nu mai are acces.',
  expandGroup: 'Arată pe cine lasă să intre acest grup',
  collapseGroup: 'Ascunde membrii grupului',
  groupMemberCount_one: '{{count}} membru intră prin acest grup',
  groupMemberCount_few: '{{count}} membri intră prin acest grup',
  groupMemberCount_other: '{{count}} de membri intră prin acest grup',
  groupMemberCountUnknown: 'Membrii grupului intră pe această cale.',
  loadMoreMembers: 'Încarcă mai mulți',
  membersMissing: 'Membrii grupului nu s-au încărcat.',
  membersNotEditable: 'Permisiunea unui membru nu se poate seta individual; permisiunea stă pe rândul grupului.',
  alsoDirect: 'are și o partajare directă ({{permission}})',
  alsoDirectUnranked: 'are acces pe două căi',
  directSharesUnknown: 'Partajările directe ale bibliotecii sunt necunoscute — citirea a eșuat.',
  membersTruncated: 'Lista de membri este trunchiată — grupul este mai mare decât s-a putut încărca.',
};

export default shares;
