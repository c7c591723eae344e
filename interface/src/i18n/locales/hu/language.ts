import type { Texts } from '../../types';

const language: Texts = {
  aria: 'Nyelv',
};

export default language;
