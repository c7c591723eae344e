import type { Texts } from '../../types';

const libraries: Texts = {
  ownerIsGroup: 'grup',
};

export default libraries;
