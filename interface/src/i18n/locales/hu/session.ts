import type { Texts } from '../../types';

const session: Texts = {
  connecting: 'Csatlakozás…',
  errorTitle: 'A csatlakozás nem sikerült',
  connectedAs: 'Belépve mint {{username}}',
  backToList: 'Vissza a kapcsolatokhoz',
  signOut: 'Kijelentkezés',
  signOutConfirmTitle: 'Kijelentkezel innen: {{name}}?',
  signOutConsequence:
    'A mentett belépés törlődik erről a szerverről — a következő csatlakozás újra jelszót (2FA-s fióknál kódot is) kér.',
  password: 'Jelszó',
  otp: 'Egyszer használatos kód',
  otpHint: 'Nyisd meg a hitelesítő alkalmazást, és írd be az ott látható hatjegyű kódot.',
  signIn: 'Bejelentkezés',
  verify: 'Ellenőrzés',
  version: 'Verzió',
  edition: 'Kiadás',
  features: 'Képességek',
  noFeatures: 'A szerver nem jelentett képességeket.',
};

export default session;
