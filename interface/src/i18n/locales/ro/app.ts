import type { Texts } from '../../types';

const app: Texts = {
  skipList: 'Salt după listă',
  title: 'Tarvane Admin',
};

export default app;
