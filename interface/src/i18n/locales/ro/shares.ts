import type { Texts } from '../../types';

const shares: Texts = {
  permissionR: 'Doar citire',
  permissionRw: 'Citire și scriere',
  permissionAdmin: 'Administrator de dosar',
  permissionUnknown: 'Permisiunea proprie a serverului: {{code}}',
  cancel: 'Anulează',
};

export default shares;
