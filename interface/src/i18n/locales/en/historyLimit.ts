import type { Texts } from '../../types';

const historyLimit: Texts = {
  title: 'Version history retention',
  keepAll: 'Keep every version',
  keepNone: 'Keep no history',
  keepDays: 'Keep history for a number of days',
  save: 'Save',
  wholeDaysOnly: 'The retention period must be a whole number of days, greater than zero.',
  tooManyDays: 'The server can keep history for at most {{max}} days.',
  current: 'Currently:',
  currentDays_one: '{{count}} day',
  currentDays_few: '{{count}} days',
  currentDays_other: '{{count}} days',
  currentUnknown: 'not known',
  unsavedChange: 'unsaved change',
};

export default historyLimit;
