import { describe, expect, it } from 'vitest';
import { breadcrumbsOf, browseAccessOf, childDirPath, childPath, sortDirents } from './paths';
import type { ContentsEntry } from './types';

const entry = (name: string, isFile = true): ContentsEntry => ({ name, isFile, sizeText: null, lastUpdate: '' });

describe('contents paths', () => {
  it('builds the paths of entries and subfolders', () => {
    const cases: [string, string, string, string][] = [
      ['/', 'a.txt', '/a.txt', '/a.txt/'],
      ['/Reports/', 'Q1 2024', '/Reports/Q1 2024', '/Reports/Q1 2024/'],
      ['/Reports', 'x.txt', '/Reports/x.txt', '/Reports/x.txt/'],
    ];
    for (const [folder, name, path, dirPath] of cases) {
      expect(childPath(folder, name)).toBe(path);
      expect(childDirPath(folder, name)).toBe(dirPath);
    }
  });

  it('splits a folder into crumbs from the root', () => {
    expect(breadcrumbsOf('/')).toEqual([{ label: '/', path: '/' }]);
    expect(breadcrumbsOf('/a/b/')).toEqual([
      { label: '/', path: '/' },
      { label: 'a', path: '/a/' },
      { label: 'b', path: '/a/b/' },
    ]);
    expect(breadcrumbsOf('')).toEqual([{ label: '/', path: '/' }]);
    expect(breadcrumbsOf('//a//b')).toEqual([
      { label: '/', path: '/' },
      { label: 'a', path: '/a/' },
      { label: 'b', path: '/a/b/' },
    ]);
  });

  it('sorts folders first, by collation, keeping equal names in the server order', () => {
    const input = [
      entry('Banana'),
      entry('zeta', false),
      entry('item2'),
      entry('apple'),
      entry('item10'),
      entry('Alpha', false),
    ];
    const before = [...input];
    expect(sortDirents(input, 'en').map((e) => e.name)).toEqual([
      'Alpha',
      'zeta',
      'apple',
      'Banana',
      'item10',
      'item2',
    ]);
    expect(input).toEqual(before);
    const twins = [
      { ...entry('same'), lastUpdate: '1' },
      { ...entry('same'), lastUpdate: '2' },
    ];
    expect(sortDirents(twins, 'en').map((e) => e.lastUpdate)).toEqual(['1', '2']);
  });

  it('decides the access from the encryption and the edition', () => {
    expect(browseAccessOf(true, 'pro')).toBe('encrypted');
    expect(browseAccessOf(true, 'ce')).toBe('encrypted');
    expect(browseAccessOf(false, 'ce')).toBe('editionDisabled');
    expect(browseAccessOf(false, 'pro')).toBe('unknown');
  });
});
