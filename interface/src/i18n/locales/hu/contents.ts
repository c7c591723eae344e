import type { Texts } from '../../types';

const contents: Texts = {
  loading: 'Betöltés…',
  empty: 'Ez a mappa üres.',
  columnName: 'Név',
  columnSize: 'Méret',
  columnActions: 'Műveletek',
  download: 'Letöltés',
  delete: 'Törlés',
  deleteConfirmTitle: 'Végleg törlöd?',
  deleteIrreversible: 'Innen nem vonható vissza.',
  total_one: '{{count}} elem',
  total_few: '{{count}} elem',
  total_other: '{{count}} elem',
  previous: 'Előző',
  next: 'Következő',
  rootFolder: 'A könyvtár gyökere',
  folderPath: 'Mappa útvonala',
};

export default contents;
