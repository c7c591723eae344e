import type { Texts } from '../../types';

const historyLimit: Texts = {
  title: 'Păstrarea istoricului versiunilor',
  keepAll: 'Păstrează toate versiunile',
  keepNone: 'Nu păstra istoric',
  keepDays: 'Păstrează istoricul un număr de zile',
  save: 'Salvează',
  wholeDaysOnly:
    'Perioada de păstrare trebuie să fie un număr întreg de zile, mai mare decât zero; tastează un astfel de număr.',
  tooManyDays: 'Serverul poate păstra istoricul cel mult {{max}} de zile.',
  current: 'În prezent:',
  currentDays_one: '{{count}} zi',
  currentDays_few: '{{count}} zile',
  currentDays_other: '{{count}} de zile',
  currentUnknown: 'necunoscut',
  unsavedChange: 'modificare nesalvată',
};

export default historyLimit;
