import { describe, expect, it } from 'vitest';
import { historyChoiceOf, historyLimitDirty, historyLimitLabel, keepDaysOf, MAX_HISTORY_DAYS } from './history';

describe('history retention', () => {
  it('reads a stored period as a choice and a label', () => {
    expect([-30, -1, 0, 1, 14].map(historyChoiceOf)).toEqual([
      'keepAll',
      'keepAll',
      'keepNone',
      'keepDays',
      'keepDays',
    ]);
    expect(historyLimitLabel(null)).toEqual({ key: 'historyLimit.currentUnknown' });
    expect(historyLimitLabel(-1)).toEqual({ key: 'historyLimit.keepAll' });
    expect(historyLimitLabel(0)).toEqual({ key: 'historyLimit.keepNone' });
    expect(historyLimitLabel(1)).toEqual({ key: 'historyLimit.currentDays', count: 1 });
  });

  it('tells an unsaved change', () => {
    const cases: [number | null, Parameters<typeof historyLimitDirty>[1], string, boolean][] = [
      [14, 'keepDays', '14', false],
      [14, 'keepDays', ' 014 ', false],
      [14, 'keepDays', '15', true],
      [14, 'keepDays', '', true],
      [14, 'keepDays', '12 days', true],
      [14, 'keepAll', '14', true],
      [-1, 'keepAll', '', false],
      [0, 'keepNone', '', false],
      [3, 'keepNone', '', true],
      [null, 'keepAll', '', false],
      [14, null, '', false],
    ];
    for (const [stored, choice, text, dirty] of cases) {
      expect(historyLimitDirty(stored, choice, text), `${stored} ${choice} ${text}`).toBe(dirty);
    }
  });

  it('sends whole days above zero up to what the server keeps', () => {
    const refused = (key: string) => ({ refusal: `historyLimit.${key}` });
    const cases: [string, ReturnType<typeof keepDaysOf>][] = [
      ['007', { days: 7 }],
      [' 30 ', { days: 30 }],
      ['0', refused('wholeDaysOnly')],
      ['-3', refused('wholeDaysOnly')],
      ['1.5', refused('wholeDaysOnly')],
      ['12 days', refused('wholeDaysOnly')],
      ['', refused('wholeDaysOnly')],
      [String(MAX_HISTORY_DAYS), { days: 2147483647 }],
      ['2147483648', refused('tooManyDays')],
      ['4294967297', refused('tooManyDays')],
    ];
    for (const [text, result] of cases) expect(keepDaysOf('keepDays', text), text).toEqual(result);
    expect(keepDaysOf('keepAll', 'junk')).toEqual({ days: -1 });
    expect(keepDaysOf('keepNone', 'junk')).toEqual({ days: 0 });
  });
});
