/**
 * React keys for a list whose own keys may repeat (a server can list one
 * share twice): the first item keeps its key, each repeat takes the first free
 * "<key>#<n>". The same list in the same order always gets the same keys.
 */
export function uniqueKeys<T>(items: readonly T[], keyOf: (item: T) => string): Map<T, string> {
  const used = new Set<string>();
  const keys = new Map<T, string>();
  for (const item of items) {
    const base = keyOf(item);
    let key = base;
    for (let n = 2; used.has(key); n++) key = `${base}#${n}`;
    used.add(key);
    keys.set(item, key);
  }
  return keys;
}
