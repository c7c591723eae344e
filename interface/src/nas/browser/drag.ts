/** What a row drag carries: the selection when the dragged row is part of it, else that row alone. */
export function draggedNasPaths(path: string, selectedPaths: readonly string[]): string[] {
  return selectedPaths.includes(path) ? [...selectedPaths] : [path];
}

/**
 * The paths a drop onto `destination` moves. Only what this browser's own drag
 * carries counts: a JSON array of texts, each an entry of the shown listing.
 * Anything else dropped here (text from another program, a link) moves nothing.
 */
export function droppedNasPaths(text: string, listedPaths: readonly string[], destination: string): string[] {
  if (text === '') return [];
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return [];
  }
  const listed = new Set(listedPaths);
  if (!Array.isArray(value) || !value.every((path) => typeof path === 'string' && listed.has(path))) return [];
  return (value as string[]).filter((path) => path !== destination);
}
