import type { Texts } from '../../types';

const systemLibrary: Texts = {
  explanation: 'Minden új felhasználó megkapja ennek a könyvtárnak a tartalmát a saját „Saját könyvtár”-ában.',
  upload: 'Fájlok feltöltése',
  uploaded: 'Feltöltve: {{names}}',
};

export default systemLibrary;
