import type { Texts } from '../../types';

const profiles: Texts = {
  heading: 'Kapcsolatok',
  loading: 'Kapcsolatok betöltése…',
  addTitle: 'Kapcsolat hozzáadása',
  editTitle: 'Kapcsolat szerkesztése',
  empty: 'Még nincs szerver. Adj hozzá egyet a kezdéshez.',
  add: 'Új kapcsolat',
  edit: 'Szerkesztés',
  delete: 'Törlés',
  connect: 'Csatlakozás',
  confirmDelete: 'Törlöd ezt a kapcsolatot? A tárolt bejelentkezési token is törlődik.',
  confirmDeleteAction: 'Igen, törlöm',
  name: 'Megnevezés',
  baseUrl: 'Szervercím',
  username: 'Felhasználónév',
  save: 'Mentés',
  cancel: 'Mégse',
  namePlaceholder: 'pl. Központi iroda',
  baseUrlPlaceholder: 'files.example.com',
  usernamePlaceholder: 'admin@example.com',
  lastConnected: 'Utolsó csatlakozás: {{when}}',
  never: 'még soha',
  diskCapacity: 'Lemezkapacitás (GB, nem kötelező)',
  diskCapacityHint:
    'A Seafile nem közli a lemez méretét, ezért ezt az értéket neked kell megadnod. Hagyd üresen, ha nem kéred a foglaltsági sávot.',
};

export default profiles;
