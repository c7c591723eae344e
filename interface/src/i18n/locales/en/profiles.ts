import type { Texts } from '../../types';

const profiles: Texts = {
  cancel: 'Cancel',
};

export default profiles;
