import type { Texts } from '../../types';

const profiles: Texts = {
  cancel: 'Mégse',
};

export default profiles;
