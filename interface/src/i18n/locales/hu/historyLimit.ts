import type { Texts } from '../../types';

const historyLimit: Texts = {
  title: 'Verzióelőzmények megőrzése',
  keepAll: 'Minden verzió megőrzése',
  keepNone: 'Nincs előzmény',
  keepDays: 'Előzmények megőrzése adott számú napig',
  save: 'Mentés',
  wholeDaysOnly: 'A megőrzési idő nullánál nagyobb egész számú nap legyen; ilyet írj be.',
  tooManyDays: 'A szerver legfeljebb {{max}} napig tudja megőrizni az előzményeket.',
  current: 'Jelenleg:',
  currentDays_one: '{{count}} nap',
  currentDays_few: '{{count}} nap',
  currentDays_other: '{{count}} nap',
  currentUnknown: 'nem ismert',
  unsavedChange: 'nem mentett változás',
};

export default historyLimit;
