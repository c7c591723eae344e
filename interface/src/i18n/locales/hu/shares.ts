import type { Texts } from '../../types';

const shares: Texts = {
  permissionR: 'Csak olvasás',
  permissionRw: 'Olvasás és írás',
  permissionAdmin: 'Mappa-adminisztrátor',
  permissionUnknown: 'A szerver saját jogosultsága: {{code}}',
  cancel: 'Mégse',
};

export default shares;
