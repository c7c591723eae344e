import { describe, expect, it } from 'vitest';
import {
  bytesToGigabytes,
  capacityUsage,
  displayNameOf,
  formatBytes,
  formatCount,
  formatDate,
  formatDateTime,
  formatGigabytes,
  formatTextValue,
  gigabytesToBytes,
} from './format';

describe('formatBytes', () => {
  it.each([
    [0, 'en', '0 B'],
    [999, 'en', '999 B'],
    [-5, 'en', '-5 B'],
    [1000, 'en', '1 KB'],
    [1536, 'en', '1.5 KB'],
    [1536, 'hu', '1,5 KB'],
    [1536, 'ro', '1,5 KB'],
    [999_949, 'en', '999.9 KB'],
    [999_950, 'en', '1 MB'],
    [1_250_000_000, 'en', '1.3 GB'],
    [1e15, 'en', '1,000 TB'],
    [1.5e18, 'en', '1,500,000 TB'],
  ])('%d bytes in %s read %s', (bytes, locale, expected) => {
    expect(formatBytes(bytes, locale)).toBe(expected);
  });
});

describe('formatGigabytes and formatCount', () => {
  it.each([
    [formatGigabytes(0, 'en'), '0 GB'],
    [formatGigabytes(49_999_999, 'en'), '0 GB'],
    [formatGigabytes(1_234_567_890, 'en'), '1.2 GB'],
    [formatGigabytes(1_234_567_890, 'hu'), '1,2 GB'],
    [formatGigabytes(1e15, 'en'), '1,000,000 GB'],
    [formatCount(1234567, 'en'), '1,234,567'],
    [formatCount(2.5, 'en'), '3'],
  ])('%s', (actual, expected) => {
    expect(actual).toBe(expected);
  });

  it('groups digits the way each language does', () => {
    expect(formatCount(1234567, 'hu')).toBe(new Intl.NumberFormat('hu', { maximumFractionDigits: 0 }).format(1234567));
    expect(formatCount(1234567, 'ro')).toBe(new Intl.NumberFormat('ro', { maximumFractionDigits: 0 }).format(1234567));
    expect(formatCount(1234567, 'hu')).not.toBe('1,234,567');
  });

  it.each([
    [1284, 'count', 'en', '1,284'],
    [1284, 'total', 'ro', '1.284'],
    [999, 'count', 'en', '999'],
    [1234, 'page', 'en', '1,234'],
    [5678, 'pages', 'ro', '5.678'],
    [2147483647, 'max', 'en', '2,147,483,647'],
    [3650, 'days', 'en', '3,650'],
    [1250, 'percent', 'en', '1,250'],
    [12345, 'id', 'en', 12345],
    [8443, 'port', 'en', 8443],
    [2026, 'year', 'en', 2026],
    ['1284', 'count', 'en', '1284'],
    [1284, undefined, 'en', 1284],
  ])('puts %s as the text value %s in %s as %s', (value, name, locale, expected) => {
    expect(formatTextValue(value, name, locale)).toBe(expected);
  });

  it('keeps a count that is typed back in its bare digits in every language', () => {
    for (const locale of ['en', 'hu', 'ro']) {
      expect(formatTextValue(1284, 'count', locale, { typedBack: true })).toBe('1284');
      expect(formatTextValue(12345, 'count', locale, { typedBack: true })).toBe('12345');
    }
  });
});

describe('capacity conversions and usage', () => {
  it('converts gigabytes decimally', () => {
    expect(gigabytesToBytes(1.5)).toBe(1_500_000_000);
    expect(gigabytesToBytes(0.0000000014)).toBe(1);
    expect(bytesToGigabytes(500_000_000_000)).toBe(500);
    expect(bytesToGigabytes(1_500_000_000)).toBe(1.5);
  });

  it.each([
    [50, 200, { percent: 25, rawPercent: 25, overCapacity: false }],
    [200, 200, { percent: 100, rawPercent: 100, overCapacity: false }],
    [300, 200, { percent: 100, rawPercent: 150, overCapacity: true }],
    [10, 0, null],
    [10, -1, null],
    [10, null, null],
  ])('%d of %s', (used, capacity, expected) => {
    expect(capacityUsage(used, capacity)).toEqual(expected);
  });
});

describe('dates', () => {
  it.each(['', 'yesterday', '2024-13-45T10:00:00Z', '2024-03-01', '2024-03-01T10:00:00'])(
    'an unreadable text %j gives nothing',
    (text) => {
      expect(formatDateTime(text, 'en')).toBeNull();
      expect(formatDate(text, 'en')).toBeNull();
    },
  );

  it('formats a date-time in the medium date and short time styles of the language', () => {
    const iso = '2024-03-05T14:07:00+00:00';
    const date = new Date(iso);
    for (const locale of ['en', 'hu', 'ro']) {
      expect(formatDate(iso, locale)).toBe(new Intl.DateTimeFormat(locale, { dateStyle: 'medium' }).format(date));
      expect(formatDateTime(iso, locale)).toBe(
        new Intl.DateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short' }).format(date),
      );
    }
    expect(formatDate(iso, 'en')).toMatch(/Mar/);
  });
});

describe('displayNameOf', () => {
  it.each([
    ['  ada@example.org ', 'ada', 'ada@example.org'],
    ['   ', ' ada ', 'ada'],
    [null, 'ada', 'ada'],
    [undefined, 'ada', 'ada'],
  ])('%j with fallback %j', (preferred, fallback, expected) => {
    expect(displayNameOf(preferred, fallback)).toBe(expected);
  });
});
