import { describe, expect, it } from 'vitest';
import { collationRanks, collatorCompare } from './collator';

describe('collatorCompare', () => {
  it('orders by the language and keeps one collator per language', () => {
    expect(['b', 'Á', 'a'].sort(collatorCompare('hu'))).toEqual(['a', 'Á', 'b']);
    expect(collatorCompare('ro')).toBe(collatorCompare('ro'));
    expect(collatorCompare('en')).not.toBe(collatorCompare('hu'));
  });
});

describe('collationRanks', () => {
  it('ranks values in the language, values the collator holds equal sharing a rank', () => {
    // "e\u0301" and "é" are one letter written two ways.
    expect([...collationRanks(['b', 'Á', 'a', 'b', 'é', 'e\u0301'], 'hu')]).toEqual([2, 1, 0, 2, 3, 3]);
    expect([...collationRanks([], 'en')]).toEqual([]);
  });
});
