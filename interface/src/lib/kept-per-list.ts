/**
 * A store of values worked out from a list that does not change (a loaded map's rows), each once per
 * list and key (a column, a language) and kept while the list lives: a view that sorts or draws the
 * same list again and again gets what it made before.
 */
export function keptPerList<L extends object, V>(): (list: L, key: string, make: () => V) => V {
  const kept = new WeakMap<L, Map<string, V>>();
  return (list, key, make) => {
    let byKey = kept.get(list);
    if (!byKey) {
      byKey = new Map();
      kept.set(list, byKey);
    }
    if (!byKey.has(key)) byKey.set(key, make());
    return byKey.get(key) as V;
  };
}
