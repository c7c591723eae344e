import type { Texts } from '../../types';

const contents: Texts = {
  loading: 'Loading…',
  empty: 'This folder is empty.',
  columnName: 'Name',
  columnSize: 'Size',
  columnActions: 'Actions',
  download: 'Download',
  delete: 'Delete',
  deleteConfirmTitle: 'Delete permanently?',
  deleteIrreversible: 'This cannot be undone from here.',
  total_one: '{{count}} item',
  total_few: '{{count}} items',
  total_other: '{{count}} items',
  previous: 'Previous',
  next: 'Next',
  rootFolder: 'Library root',
  folderPath: 'Folder path',
};

export default contents;
