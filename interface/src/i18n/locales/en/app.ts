import type { Texts } from '../../types';

const app: Texts = {
  title: 'Tarvane Admin',
};

export default app;
