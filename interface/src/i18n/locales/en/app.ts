import type { Texts } from '../../types';

const app: Texts = {
  skipList: 'Skip past the list',
  title: 'Tarvane Admin',
};

export default app;
