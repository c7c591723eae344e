import type { Texts } from '../../types';

const updates: Texts = {
  available: 'Frissítés {{version}} verzióra',
  notesTitle: 'Újdonságok a {{version}} verzióban',
  notesMissing: 'Ehhez a kiadáshoz nem tartozik jegyzet.',
  later: 'Később',
  downloadNow: 'Letöltés',
  downloading: 'Frissítés letöltése…',
  downloadingPercent: 'Frissítés letöltése… {{percent}}%',
  ready: '{{version}} kész',
  restartNow: 'Újraindítás most',
  failed: 'A frissítés keresése nem sikerült',
  checkNow: 'Frissítés keresése',
  checkNowNamed: 'Frissítés keresése, v{{version}}',
  upToDate: 'Naprakész vagy.',
};

export default updates;
