import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { i18n, startLanguage } from './index';
import { LANGUAGE_STORAGE_KEY, resolveLanguage } from './languages';
import { formatRelativeTime } from './relative-time';

describe('resolving the language', () => {
  it.each([
    [null, 'en'],
    ['', 'en'],
    ['en', 'en'],
    ['hu', 'hu'],
    ['ro', 'ro'],
    ['hu-HU', 'hu'],
    ['ro-RO', 'ro'],
    ['de', 'en'],
    ['de-AT', 'en'],
    ['HU', 'en'],
  ])('stored %j starts in %s', (stored, expected) => {
    expect(resolveLanguage(stored)).toBe(expected);
  });

  it.each([
    [null, 'en'],
    ['ro', 'ro'],
    ['ro-RO', 'ro'],
    ['de', 'en'],
  ])('at start, stored %j gives %s, written back and set on the document', async (stored, expected) => {
    if (stored === null) localStorage.removeItem(LANGUAGE_STORAGE_KEY);
    else localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    startLanguage();
    expect(i18n.resolvedLanguage).toBe(expected);
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(expected);
    expect(document.documentElement.lang).toBe(expected);
  });
});

describe('the texts at start', () => {
  it.each([
    ['en', 'Signed in as ada'],
    ['hu', 'Belépve mint ada'],
    ['ro', 'Autentificat ca ada'],
  ])('gives %s the moment it is chosen, with nothing to wait for', (language, expected) => {
    void i18n.changeLanguage(language);
    expect(i18n.t('session.connectedAs', { username: 'ada' })).toBe(expected);
    expect(i18n.exists('errors.network')).toBe(true);
  });
});

describe('looking up texts', () => {
  // A namespace of its own, so the real trees stay untouched.
  beforeAll(() => {
    for (const language of ['en', 'hu', 'ro'])
      i18n.addResourceBundle(language, 'probe', {
        count_one: `${language} one {{count}}`,
        count_few: `${language} few {{count}}`,
        count_other: `${language} other {{count}}`,
      });
    i18n.addResourceBundle('en', 'probe', { englishOnly: 'only in English' }, true);
  });
  afterAll(() => {
    for (const language of ['en', 'hu', 'ro']) i18n.removeResourceBundle(language, 'probe');
  });
  beforeEach(async () => {
    await i18n.changeLanguage('en');
  });

  it.each([
    ['en', 0, 'other'],
    ['en', 1, 'one'],
    ['en', 2, 'other'],
    ['hu', 0, 'other'],
    ['hu', 1, 'one'],
    ['hu', 5, 'other'],
    ['ro', 0, 'few'],
    ['ro', 1, 'one'],
    ['ro', 2, 'few'],
    ['ro', 19, 'few'],
    ['ro', 20, 'other'],
    ['ro', 100, 'other'],
    ['ro', 101, 'few'],
    ['ro', 120, 'other'],
  ])('%s with count %d uses the %s form', async (language, count, form) => {
    await i18n.changeLanguage(language);
    expect(i18n.t('count', { ns: 'probe', count })).toBe(`${language} ${form} ${count}`);
  });

  it('falls back to English, then to the key itself, and fills values without escaping', async () => {
    await i18n.changeLanguage('hu');
    expect(i18n.t('englishOnly', { ns: 'probe' })).toBe('only in English');
    expect(i18n.t('shell.nowhere')).toBe('shell.nowhere');
    expect(i18n.t('session.connectedAs', { username: '<b>&"ada"' })).toBe('Belépve mint <b>&"ada"');
  });

  it('writes a count with the language grouping, and an id with its plain digits', async () => {
    await i18n.changeLanguage('ro');
    expect(i18n.t('count', { ns: 'probe', count: 1284 })).toBe('ro other 1.284');
    expect(i18n.t('shell.nowhere {{id}}', { id: 12345 })).toBe('shell.nowhere 12345');
  });
});

describe('formatRelativeTime', () => {
  const now = Date.parse('2024-06-01T12:00:00Z');
  const at = (offsetMs: number) => new Date(now + offsetMs).toISOString();
  const day = 86_400_000;

  it.each([
    [at(0), 'en', 'now'],
    [at(-59_600), 'en', '1 minute ago'],
    [at(-30_000), 'en', '30 seconds ago'],
    [at(-3 * 3_600_000), 'en', '3 hours ago'],
    [at(2 * 3_600_000), 'en', 'in 2 hours'],
    [at(-day), 'en', 'yesterday'],
    [at(day), 'en', 'tomorrow'],
    [at(29.4 * day), 'en', 'in 29 days'],
    [at(29.6 * day), 'en', 'next month'],
    [at(-30 * day), 'en', 'last month'],
    [at(-400 * day), 'en', 'last year'],
    [at(-3 * day), 'hu', new Intl.RelativeTimeFormat('hu', { numeric: 'auto' }).format(-3, 'day')],
    [at(-3 * day), 'ro', new Intl.RelativeTimeFormat('ro', { numeric: 'auto' }).format(-3, 'day')],
  ])('%s in %s reads %j', (iso, language, expected) => {
    expect(formatRelativeTime(iso, language, now)).toBe(expected);
  });

  it('gives null for a text that is not a time', () => {
    expect(formatRelativeTime('not a date', 'en', now)).toBeNull();
  });
});
