import type { Texts } from '../../types';

const shares: Texts = {
  permissionR: 'Read only',
  permissionRw: 'Read and write',
  permissionAdmin: 'Folder administrator',
  permissionUnknown: "The server's own permission: {{code}}",
  cancel: 'Cancel',
};

export default shares;
