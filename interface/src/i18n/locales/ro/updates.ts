import type { Texts } from '../../types';

const updates: Texts = {
  available: 'Actualizează la {{version}}',
  notesTitle: 'Noutăți în versiunea {{version}}',
  notesMissing: 'Această versiune nu a inclus note de lansare.',
  later: 'Mai târziu',
  downloadNow: 'Descarcă',
  downloading: 'Se descarcă actualizarea…',
  downloadingPercent: 'Se descarcă actualizarea… {{percent}}%',
  ready: '{{version}} este gata',
  restartNow: 'Repornește acum',
  failed: 'Căutarea actualizărilor a eșuat',
  checkNow: 'Caută actualizări',
  checkNowNamed: 'Caută actualizări, v{{version}}',
  upToDate: 'Ești la zi.',
};

export default updates;
