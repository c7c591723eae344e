import type { Texts } from '../../types';

const shell: Texts = {
  connected: 'Csatlakozva',
  skipList: 'Ugrás a lista utánra',
  serverDetails: 'Szerver adatai',
  users: 'Felhasználók',
  groups: 'Csoportok',
  libraries: 'Könyvtárak',
  shares: 'Megosztások',
  systemLibrary: 'Rendszerkönyvtár',
  nas: 'NAS',
  tabs: 'A szerver részei',
};

export default shell;
