import type { Texts } from '../../types';

const language: Texts = {
  aria: 'Limbă',
};

export default language;
