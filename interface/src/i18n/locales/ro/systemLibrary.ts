import type { Texts } from '../../types';

const systemLibrary: Texts = {
  explanation: 'Fiecare utilizator nou primește conținutul acestei biblioteci în propria „Biblioteca mea”.',
  upload: 'Încarcă fișiere',
  uploaded: 'Încărcate: {{names}}',
};

export default systemLibrary;
