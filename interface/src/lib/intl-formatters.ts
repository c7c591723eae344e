// The platform's formatters cost far more to make than to use (JavaScriptCore builds each one from
// its locale data), and a long list formats every row it shows: each formatter is made once per
// language and options, and kept. Every number, date, time and collation of the interface comes
// through here.
const kept = new Map<string, object>();

function keptFormatter<T extends object>(kind: string, locale: string, options: object, make: () => T): T {
  const key = `${kind} ${locale} ${JSON.stringify(options)}`;
  const found = kept.get(key) as T | undefined;
  if (found !== undefined) return found;
  const made = make();
  kept.set(key, made);
  return made;
}

export const numberFormat = (locale: string, options: Intl.NumberFormatOptions) =>
  keptFormatter('number', locale, options, () => new Intl.NumberFormat(locale, options));

export const dateTimeFormat = (locale: string, options: Intl.DateTimeFormatOptions) =>
  keptFormatter('dateTime', locale, options, () => new Intl.DateTimeFormat(locale, options));

export const relativeTimeFormat = (locale: string, options: Intl.RelativeTimeFormatOptions) =>
  keptFormatter('relativeTime', locale, options, () => new Intl.RelativeTimeFormat(locale, options));

export const collator = (locale: string) => keptFormatter('collator', locale, {}, () => new Intl.Collator(locale));
