import type { Texts } from '../../types';

const shell: Texts = {
  connected: 'Conectat',
  skipList: 'Salt după listă',
  skipBack: 'Înapoi înainte de listă',
  serverDetails: 'Detalii server',
  users: 'Utilizatori',
  groups: 'Grupuri',
  libraries: 'Biblioteci',
  shares: 'Partajări',
  systemLibrary: 'Bibliotecă de sistem',
  nas: 'NAS',
  tabs: 'Secțiunile serverului',
};

export default shell;
