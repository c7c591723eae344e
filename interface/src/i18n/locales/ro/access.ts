import type { Texts } from '../../types';

const access: Texts = {
  heading: 'Permisiuni',
  libraryCount_one: '{{count}} bibliotecă',
  libraryCount_few: '{{count}} biblioteci',
  libraryCount_other: '{{count}} de biblioteci',
  summaryFull: 'acces complet',
  summaryReadOnly: 'doar citire',
  summaryNone: 'fără acces',
  summaryUnknown: 'incert',
  toneNone: 'Fără acces',
  uncertainHint:
    'Permisiunea exactă este incertă: o cale a purtat un cod de permisiune pe care serverul nu l-a numit, sau interogarea a eșuat.',
  showAllLibraries: 'Arată toate bibliotecile',
  allLibrariesLoading: 'Se încarcă toate bibliotecile…',
  allLibrariesError:
    'Lista completă a bibliotecilor nu s-a încărcat, așa că lipsesc rândurile „fără acces”. ({{detail}})',
  allLibrariesTruncated:
    'Lista bibliotecilor este trunchiată: paginarea a atins limita încorporată. Rândurile „fără acces” pot fi incomplete.',
  searchLibraries: 'Caută biblioteci',
  noFilterMatches: 'Nicio bibliotecă nu corespunde filtrului.',
  loading: 'Se încarcă permisiunile…',
  empty: 'Acest utilizator nu are acces la nicio bibliotecă.',
  reload: 'Reîncarcă',
  publicSharesNotShown:
    'Această vedere NU POATE arăta partajările publice („oricine are linkul” sau la nivelul organizației): API-ul de administrare al serverului nu le expune. Dacă utilizatorul ajunge la ceva și pe această cale, nu apare aici.',
  pathOwned: 'Bibliotecă proprie',
  pathDirectShare: 'Partajare directă — {{permission}}',
  pathDirectShareUnknown: 'Partajare directă — permisiunea nu a putut fi obținută',
  pathViaGroup: 'Prin grupul „{{group}}” — {{permission}}',
  ownedNoAction: 'Eliminarea proprietății este un transfer — fă-l în vederea de detalii a bibliotecii.',
  groupOwnerNoAction:
    'Utilizatorul deține acest grup, deci nu poate fi scos din el — transferă mai întâi grupul altcuiva, în vederea de detalii a grupului.',
  strongestOwner: 'Proprietar',
  strongestExactly: '{{permission}}',
  strongestAtLeast: 'cel puțin {{permission}}',
  strongestUnknown: 'nu poate fi stabilită',
  sever: 'Întrerupe',
  severTitle: 'Întrerupe accesul',
  confirmRevokeShare:
    'Aceasta revocă partajarea directă a bibliotecii. Proprietarul o poate acorda din nou mai târziu.',
  confirmLeaveGroup:
    'Aceasta scoate utilizatorul din grupul „{{group}}”. ATENȚIE: îi încheie accesul la TOATE bibliotecile grupului, nu doar la aceasta.',
  confirmYes: 'Întrerupe',
  cancel: 'Anulează',
  ownedError: 'Bibliotecile deținute de utilizator nu s-au încărcat — lista poate fi incompletă. ({{detail}})',
  besharedError: 'Bibliotecile partajate cu utilizatorul nu s-au încărcat — lista poate fi incompletă. ({{detail}})',
  groupsError: 'Grupurile utilizatorului nu s-au încărcat — lista poate fi incompletă. ({{detail}})',
  groupError: 'Bibliotecile grupului „{{group}}” nu s-au încărcat — lista poate fi incompletă. ({{detail}})',
  permissionLookupError:
    'Permisiunea nu a putut fi obținută pentru unele biblioteci partajate direct — ele apar totuși mai jos, doar cu o permisiune necunoscută. ({{detail}})',
};

export default access;
