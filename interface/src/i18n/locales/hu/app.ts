import type { Texts } from '../../types';

const app: Texts = {
  skipList: 'Ugrás a lista utánra',
  title: 'Tarvane Admin',
};

export default app;
