import { collator } from './intl-formatters';

/** The compare function of a locale-aware collator for the language, made once per language and kept. */
export function collatorCompare(language: string): (a: string, b: string) => number {
  return collator(language).compare;
}

/**
 * Each value's place in the language's order, equal values sharing one: sorting by these numbers is
 * sorting by the texts, so a list sorted again and again asks the collator once per distinct value.
 */
export function collationRanks(values: readonly string[], language: string): Int32Array {
  const compare = collatorCompare(language);
  const distinct = [...new Set(values)].sort(compare);
  const rankOf = new Map<string, number>();
  let rank = 0;
  distinct.forEach((value, index) => {
    if (index > 0 && compare(distinct[index - 1]!, value) !== 0) rank += 1;
    rankOf.set(value, rank);
  });
  return Int32Array.from(values, (value) => rankOf.get(value)!);
}
