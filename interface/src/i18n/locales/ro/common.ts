import type { Texts } from '../../types';

const common: Texts = {
  // A row's button, named with its row: the action first, as its tooltip shows it.
  rowAction: '{{action}}: {{name}}',
};

export default common;
