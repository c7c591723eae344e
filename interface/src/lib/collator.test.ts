import { describe, expect, it } from 'vitest';
import { collatorCompare } from './collator';

describe('collatorCompare', () => {
  it('orders by the language and keeps one collator per language', () => {
    expect(['b', 'Á', 'a'].sort(collatorCompare('hu'))).toEqual(['a', 'Á', 'b']);
    expect(collatorCompare('ro')).toBe(collatorCompare('ro'));
    expect(collatorCompare('en')).not.toBe(collatorCompare('hu'));
  });
});
