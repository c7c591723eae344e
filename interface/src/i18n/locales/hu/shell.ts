import type { Texts } from '../../types';

const shell: Texts = {
  connected: 'Csatlakozva',
  skipList: 'Ugrás a lista utánra',
  skipBack: 'Vissza a lista elé',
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
