import type { Texts } from '../../types';

const libraries: Texts = {
  ownerIsGroup: 'csoport',
};

export default libraries;
