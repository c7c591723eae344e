import type { Texts } from '../../types';

const contents: Texts = {
  loading: 'Se încarcă…',
  empty: 'Acest dosar este gol.',
  columnName: 'Nume',
  columnSize: 'Dimensiune',
  columnActions: 'Acțiuni',
  download: 'Descarcă',
  delete: 'Șterge',
  deleteConfirmTitle: 'Ștergi definitiv?',
  deleteIrreversible: 'De aici nu se poate anula.',
  total_one: '{{count}} element',
  total_few: '{{count}} elemente',
  total_other: '{{count}} de elemente',
  previous: 'Anterior',
  next: 'Următor',
  rootFolder: 'Rădăcina bibliotecii',
  folderPath: 'Calea dosarului',
};

export default contents;
