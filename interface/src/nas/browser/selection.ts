/** The chosen entries of the shown page, and the entry that ranges and arrow keys start from. */
export interface NasSelection {
  paths: ReadonlySet<string>;
  anchor: string | null;
}

export const emptyNasSelection: NasSelection = { paths: new Set(), anchor: null };

export interface NasSelectionOptions {
  toggle: boolean;
  range: boolean;
}

/** A click or arrow step on `target`; a range wins over a toggle. */
export function applyNasSelection(
  selection: NasSelection,
  paths: readonly string[],
  target: string,
  { toggle, range }: NasSelectionOptions,
): NasSelection {
  const from = selection.anchor === null ? -1 : paths.indexOf(selection.anchor);
  const to = paths.indexOf(target);
  if (range && from >= 0 && to >= 0) {
    const [start, end] = from <= to ? [from, to] : [to, from];
    return { paths: new Set(paths.slice(start, end + 1)), anchor: selection.anchor };
  }
  if (toggle) {
    const next = new Set(selection.paths);
    if (next.has(target)) next.delete(target);
    else next.add(target);
    return { paths: next, anchor: target };
  }
  return { paths: new Set([target]), anchor: target };
}

export function selectAllNasEntries(paths: readonly string[]): NasSelection {
  return { paths: new Set(paths), anchor: paths[0] ?? null };
}

/** What is left of a selection once a new listing shows. */
export function pruneNasSelection(selection: NasSelection, paths: readonly string[]): NasSelection {
  const listed = new Set(paths);
  return {
    paths: new Set([...selection.paths].filter((path) => listed.has(path))),
    anchor: selection.anchor !== null && listed.has(selection.anchor) ? selection.anchor : null,
  };
}

/** The path an arrow key moves to: one step from the anchor, held at both ends. */
export function stepNasFocus(paths: readonly string[], anchor: string | null, step: 1 | -1): string | null {
  if (paths.length === 0) return null;
  if (anchor === null) return step > 0 ? paths[0]! : paths.at(-1)!;
  const index = paths.indexOf(anchor);
  if (index < 0) return paths[0]!;
  return paths[Math.min(paths.length - 1, Math.max(0, index + step))]!;
}
