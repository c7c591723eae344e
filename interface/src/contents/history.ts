import type { HistoryChoice } from './types';

/** The server keeps the day count as a 32-bit integer and wraps larger ones. */
export const MAX_HISTORY_DAYS = 2147483647;

export function historyChoiceOf(days: number): HistoryChoice {
  if (days < 0) return 'keepAll';
  return days === 0 ? 'keepNone' : 'keepDays';
}

/** The text key of the current period, with its count where it needs one. */
export function historyLimitLabel(stored: number | null): { key: string; count?: number } {
  if (stored === null) return { key: 'historyLimit.currentUnknown' };
  if (stored < 0) return { key: 'historyLimit.keepAll' };
  if (stored === 0) return { key: 'historyLimit.keepNone' };
  return { key: 'historyLimit.currentDays', count: stored };
}

const digitsOnly = (text: string) => /^[0-9]+$/.test(text);

export function historyLimitDirty(stored: number | null, choice: HistoryChoice | null, daysText: string): boolean {
  if (stored === null || choice === null) return false;
  if (choice === 'keepAll') return stored >= 0;
  if (choice === 'keepNone') return stored !== 0;
  const text = daysText.trim();
  return digitsOnly(text) ? Number(text) !== stored : true;
}

/** The days to send, or the text key that refuses the input. */
export function daysToSend(daysText: string): { days: number } | { refusal: string } {
  const text = daysText.trim();
  if (!digitsOnly(text) || Number(text) <= 0) return { refusal: 'historyLimit.wholeDaysOnly' };
  if (Number(text) > MAX_HISTORY_DAYS) return { refusal: 'historyLimit.tooManyDays' };
  return { days: Number(text) };
}

/** The value a choice sends, or the refusal of its days text. */
export function keepDaysOf(choice: HistoryChoice, daysText: string): { days: number } | { refusal: string } {
  if (choice === 'keepAll') return { days: -1 };
  if (choice === 'keepNone') return { days: 0 };
  return daysToSend(daysText);
}
