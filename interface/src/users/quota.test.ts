import { describe, expect, it } from 'vitest';
import { parseQuotaMb, quotaPatchForCreate, quotaPatchForEdit, quotaTextOf, storageTone } from './quota';

describe('quota helpers', () => {
  it.each([
    ['0', 0],
    ['007', 7],
    ['1073741825', 1073741825],
    ['9007199254740991', 9007199254740991],
    ['9007199254740992', null],
    ['', null],
    ['-1', null],
    ['+5', null],
    ['1,5', null],
    ['1.5', null],
    ['1e3', null],
    ['1 000', null],
    ['１２', null],
  ])('parseQuotaMb(%j) is %j', (text, expected) => {
    expect(parseQuotaMb(text)).toBe(expected);
  });

  it('creates without a quota for an empty field and refuses bad text', () => {
    expect(quotaPatchForCreate('  ')).toEqual({ valid: true, patch: {} });
    expect(quotaPatchForCreate(' 500 ')).toEqual({ valid: true, patch: { quotaTotalMb: 500 } });
    expect(quotaPatchForCreate('5 0')).toEqual({ valid: false });
  });

  it.each([
    ['unchanged text sends no quota', ' 2000 ', '2000', { valid: true, patch: {} }],
    ['emptied text clears the quota', '', '2000', { valid: true, patch: { quotaTotalMb: null } }],
    ['still empty sends nothing', ' ', '', { valid: true, patch: {} }],
    ['a new number is sent', '3000', '2000', { valid: true, patch: { quotaTotalMb: 3000 } }],
    ['a bad number is refused', '-3', '2000', { valid: false }],
  ])('quotaPatchForEdit: %s', (_case, text, initial, expected) => {
    expect(quotaPatchForEdit(text, initial)).toEqual(expected);
  });

  it('reads a quota back in the megabytes it was sent in, so saving unchanged keeps it', () => {
    expect(quotaTextOf(null)).toBe('');
    expect(quotaTextOf(2_000_000_000)).toBe('2000');
    expect(quotaPatchForEdit(quotaTextOf(2_000_000_000), quotaTextOf(2_000_000_000))).toEqual({
      valid: true,
      patch: {},
    });
  });

  it.each([
    [89.6, 'brand'],
    [90, 'warning'],
    [100, 'warning'],
    [120, 'error'],
  ])('a bar at %d %% is %s', (percent, tone) => {
    expect(storageTone(percent)).toBe(tone);
  });
});
