import type { Texts } from '../../types';

const shell: Texts = {
  connected: 'Connected',
  skipList: 'Skip past the list',
  skipBack: 'Back to before the list',
  serverDetails: 'Server details',
  users: 'Users',
  groups: 'Groups',
  libraries: 'Libraries',
  shares: 'Shares',
  systemLibrary: 'System library',
  nas: 'NAS',
  tabs: 'Server sections',
};

export default shell;
