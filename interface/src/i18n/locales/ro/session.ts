import type { Texts } from '../../types';

const session: Texts = {
  connecting: 'Se conectează…',
  errorTitle: 'Conectarea nu a reușit',
  connectedAs: 'Autentificat ca {{username}}',
  backToList: 'Înapoi la conexiuni',
  signOut: 'Deconectare',
  signOutConfirmTitle: 'Te deconectezi de la {{name}}?',
  signOutConsequence:
    'Autentificarea salvată pentru acest server este ștearsă — următoarea conectare cere din nou parola (și codul 2FA).',
  password: 'Parolă',
  otp: 'Cod de unică folosință',
  otpHint: 'Deschide aplicația de autentificare și tastează codul de șase cifre afișat acolo.',
  signIn: 'Autentifică-te',
  verify: 'Verifică',
  version: 'Versiune',
  edition: 'Ediție',
  features: 'Capabilități',
  noFeatures: 'Serverul nu a raportat nicio capabilitate.',
};

export default session;
