import type { Texts } from '../../types';

const profiles: Texts = {
  cancel: 'Anulează',
};

export default profiles;
