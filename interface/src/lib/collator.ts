const collators = new Map<string, Intl.Collator>();

/** The compare function of a locale-aware collator for the language, made once per language and kept. */
export function collatorCompare(language: string): (a: string, b: string) => number {
  let collator = collators.get(language);
  if (!collator) {
    collator = new Intl.Collator(language);
    collators.set(language, collator);
  }
  return collator.compare;
}
