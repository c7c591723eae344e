import type { Texts } from '../../types';

const language: Texts = {
  aria: 'Language',
};

export default language;
