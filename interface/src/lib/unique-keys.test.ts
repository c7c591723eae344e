import { describe, expect, it } from 'vitest';
import { uniqueKeys } from './unique-keys';

describe('uniqueKeys', () => {
  it('keeps the first key, numbers the repeats, and never takes a key another item already has', () => {
    const items = ['a', 'b', 'a', 'a#2', 'a'].map((key, index) => ({ key, index }));
    const keys = uniqueKeys(items, (item) => item.key);
    expect(items.map((item) => keys.get(item))).toEqual(['a', 'b', 'a#2', 'a#2#2', 'a#3']);
  });
});
