import { describe, expect, it } from 'vitest';
import { buildNasBreadcrumbs, parentNasPath } from './breadcrumbs';
import { draggedNasPaths, droppedNasPaths } from './drag';
import {
  applyNasSelection,
  emptyNasSelection,
  pruneNasSelection,
  selectAllNasEntries,
  stepNasFocus,
  type NasSelection,
} from './selection';

const listed = ['a', 'b', 'c', 'd', 'e'];
const sel = (paths: string[], anchor: string | null): NasSelection => ({ paths: new Set(paths), anchor });
const plain = (selection: NasSelection) => ({ paths: [...selection.paths].sort(), anchor: selection.anchor });

describe('applyNasSelection', () => {
  it.each([
    ['a plain click selects the target alone', sel(['a', 'b'], 'a'), 'd', {}, ['d'], 'd'],
    ['shift without an anchor selects only the target', emptyNasSelection, 'c', { range: true }, ['c'], 'c'],
    ['shift after row 2 selects rows 2 to the target', sel(['b'], 'b'), 'd', { range: true }, ['b', 'c', 'd'], 'b'],
    ['a range runs upwards as well', sel(['d'], 'd'), 'b', { range: true }, ['b', 'c', 'd'], 'd'],
    ['a range replaces what was toggled outside it', sel(['a', 'e', 'c'], 'c'), 'd', { range: true }, ['c', 'd'], 'c'],
    ['a range from an anchor no longer listed is a plain click', sel(['x'], 'x'), 'b', { range: true }, ['b'], 'b'],
    ['ctrl adds the target and anchors there', sel(['a'], 'a'), 'c', { toggle: true }, ['a', 'c'], 'c'],
    ['ctrl removes a selected target', sel(['a', 'c'], 'a'), 'c', { toggle: true }, ['a'], 'c'],
    ['ctrl and shift together make a range', sel(['a'], 'a'), 'c', { toggle: true, range: true }, ['a', 'b', 'c'], 'a'],
  ])('%s', (_case, selection, target, options, paths, anchor) => {
    const next = applyNasSelection(selection, listed, target, { toggle: false, range: false, ...options });
    expect(plain(next)).toEqual({ paths, anchor });
  });
});

describe('the other selection helpers', () => {
  it('selects every listed path with the first as anchor, and nothing in an empty list', () => {
    expect(plain(selectAllNasEntries(listed))).toEqual({ paths: listed, anchor: 'a' });
    expect(plain(selectAllNasEntries([]))).toEqual({ paths: [], anchor: null });
  });

  it.each([
    ['keeps what is still listed', sel(['a', 'x', 'c'], 'c'), ['a', 'c'], 'c'],
    ['drops an anchor that left the page', sel(['a', 'x'], 'x'), ['a'], null],
  ])('prunes: %s', (_case, selection, paths, anchor) => {
    expect(plain(pruneNasSelection(selection, listed))).toEqual({ paths, anchor });
  });

  it.each([
    [[], 'a', 1, null],
    [listed, null, 1, 'a'],
    [listed, null, -1, 'e'],
    [listed, 'x', -1, 'a'],
    [listed, 'c', 1, 'd'],
    [listed, 'c', -1, 'b'],
    [listed, 'e', 1, 'e'],
    [listed, 'a', -1, 'a'],
  ] as const)('steps the focus in %j from %s by %d to %s', (paths, anchor, step, expected) => {
    expect(stepNasFocus(paths, anchor, step)).toBe(expected);
  });
});

describe('buildNasBreadcrumbs', () => {
  it.each([
    ['', null, [{ label: null, path: '' }]],
    ['', '/backup', [{ label: '/backup', path: '' }]],
    [
      'photos/2024/summer',
      null,
      [
        { label: null, path: '' },
        { label: 'photos', path: 'photos' },
        { label: '2024', path: 'photos/2024' },
        { label: 'summer', path: 'photos/2024/summer' },
      ],
    ],
    [
      '/docs//old/',
      '/backup',
      [
        { label: '/backup', path: '' },
        { label: 'docs', path: 'docs' },
        { label: 'old', path: 'docs/old' },
      ],
    ],
  ])('%j with root label %j', (path, rootLabel, crumbs) => {
    expect(buildNasBreadcrumbs(path, rootLabel)).toEqual(crumbs);
  });

  it.each([
    ['', null],
    ['photos', ''],
    ['photos/2024', 'photos'],
  ])('the parent of %j is %j', (path, parent) => {
    expect(parentNasPath(path)).toBe(parent);
  });
});

describe('drag and drop of entries', () => {
  it('drags the selection when the row is in it, else the row alone', () => {
    expect(draggedNasPaths('b', ['a', 'b'])).toEqual(['a', 'b']);
    expect(draggedNasPaths('c', ['a', 'b'])).toEqual(['c']);
  });

  it.each([
    ['the paths of listed entries', '["a","b"]', 'd', ['a', 'b']],
    ['leaving out the destination itself', '["a","c","d"]', 'c', ['a', 'd']],
    ['a folder onto itself: nothing', '["c"]', 'c', []],
    ['an empty text: nothing', '', 'c', []],
    ['text from elsewhere: nothing', 'notes from a mail', 'c', []],
    ['a JSON text that is no array: nothing', '"a"', 'c', []],
    ['an array with other values: nothing', '["a",3]', 'c', []],
    ['a path not listed here: nothing at all', '["a","../etc"]', 'c', []],
    ['an object: nothing', '{"paths":["a"]}', 'c', []],
  ])('a drop of %s', (_case, text, destination, moved) => {
    expect(droppedNasPaths(text, listed, destination)).toEqual(moved);
  });
});
