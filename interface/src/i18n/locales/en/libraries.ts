import type { Texts } from '../../types';

const libraries: Texts = {
  ownerIsGroup: 'group',
};

export default libraries;
