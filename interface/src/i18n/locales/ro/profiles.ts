import type { Texts } from '../../types';

const profiles: Texts = {
  heading: 'Conexiuni',
  loading: 'Se încarcă conexiunile…',
  addTitle: 'Adaugă o conexiune',
  editTitle: 'Editează conexiunea',
  empty: 'Încă nu există niciun server. Adaugă unul ca să începi.',
  add: 'Conexiune nouă',
  edit: 'Editează',
  delete: 'Șterge',
  connect: 'Conectează',
  confirmDelete: 'Ștergi această conexiune? Va fi șters și tokenul de autentificare salvat.',
  confirmDeleteAction: 'Da, șterge',
  name: 'Denumire',
  baseUrl: 'Adresa serverului',
  username: 'Nume de utilizator',
  save: 'Salvează',
  cancel: 'Anulează',
  namePlaceholder: 'de ex. Sediul central',
  baseUrlPlaceholder: 'files.example.com',
  usernamePlaceholder: 'admin@example.com',
  lastConnected: 'Ultima conectare: {{when}}',
  never: 'niciodată',
  diskCapacity: 'Capacitatea discului (GB, opțional)',
  diskCapacityHint:
    'Seafile nu raportează dimensiunea discului, așa că această valoare vine de la tine. Lasă câmpul gol ca să ascunzi bara de utilizare.',
};

export default profiles;
