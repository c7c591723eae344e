import type { Texts } from '../../types';

const profiles: Texts = {
  heading: 'Connections',
  loading: 'Loading connections…',
  addTitle: 'Add connection',
  editTitle: 'Edit connection',
  empty: 'No servers yet. Add one to get started.',
  add: 'New connection',
  edit: 'Edit',
  delete: 'Delete',
  connect: 'Connect',
  confirmDelete: 'Delete this connection? The stored sign-in token will be removed as well.',
  confirmDeleteAction: 'Yes, delete',
  name: 'Label',
  baseUrl: 'Server address',
  username: 'Username',
  save: 'Save',
  cancel: 'Cancel',
  namePlaceholder: 'e.g. Head office',
  baseUrlPlaceholder: 'files.example.com',
  usernamePlaceholder: 'admin@example.com',
  lastConnected: 'Last: {{when}}',
  never: 'never connected',
  diskCapacity: 'Disk capacity (GB, optional)',
  diskCapacityHint:
    'Seafile does not report the disk size, so this figure comes from you. Leave empty to hide the usage bar.',
};

export default profiles;
