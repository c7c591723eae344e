import type { Texts } from '../../types';

const systemLibrary: Texts = {
  explanation: 'Every new user receives the contents of this library in their own "My Library".',
  upload: 'Upload files',
  uploaded: 'Uploaded: {{names}}',
};

export default systemLibrary;
