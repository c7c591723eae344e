import { describe, expect, it } from 'vitest';
import { collator, dateTimeFormat, numberFormat, relativeTimeFormat } from './intl-formatters';

describe('the kept formatters', () => {
  it('give one formatter per language and options, however the options object is built', () => {
    expect(numberFormat('en', { maximumFractionDigits: 1 })).toBe(numberFormat('en', { maximumFractionDigits: 1 }));
    expect(dateTimeFormat('hu', { dateStyle: 'medium' })).toBe(dateTimeFormat('hu', { dateStyle: 'medium' }));
    expect(relativeTimeFormat('ro', { numeric: 'auto' })).toBe(relativeTimeFormat('ro', { numeric: 'auto' }));
    expect(collator('hu')).toBe(collator('hu'));
  });

  it.each([
    ['another language', numberFormat('hu', { maximumFractionDigits: 1 })],
    ['other options', numberFormat('en', { maximumFractionDigits: 0 })],
  ])('keep a formatter of its own for %s', (_, other) => {
    const english = numberFormat('en', { maximumFractionDigits: 1 });
    expect(other).not.toBe(english);
    expect(other.resolvedOptions()).not.toEqual(english.resolvedOptions());
  });

  it('keep apart formatters of different kinds for the same language and options', () => {
    expect(dateTimeFormat('en', {})).not.toBe(numberFormat('en', {}));
    expect(dateTimeFormat('en', {})).toBeInstanceOf(Intl.DateTimeFormat);
  });
});
