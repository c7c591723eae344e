import postcss from 'postcss';
import tailwindcss from 'tailwindcss';
import { twMerge } from 'tailwind-merge';
import { describe, expect, it } from 'vitest';
import { cn } from './cn';

// The utility classes the style sheet holds, as tailwind writes it from our
// sources with the build's own configuration (found as the build finds it),
// without their state variants: the merger reads a variant apart from its
// class, the same way whichever groups it knows.
async function styleSheetClasses(): Promise<string[]> {
  const sheet = await postcss([tailwindcss()]).process('@tailwind components; @tailwind utilities;', {
    from: undefined,
  });
  const classes = new Set<string>();
  sheet.root.walkRules((rule) => {
    for (const match of rule.selector.matchAll(/\.((?:\\.|[\w-])+)/g)) {
      const name = (match[1] ?? '').replace(/\\(.)/g, '$1');
      classes.add(name.slice(name.lastIndexOf(':') + 1).replace(/^!/, ''));
    }
  });
  return [...classes];
}

describe('cn', () => {
  it.each([
    ['skips absent, false and empty parts', ['a', undefined, false, '', null, 'b'], 'a b'],
    ['joins nested lists and flag sets', [['a', ['b']], { c: true, d: false }], 'a b c'],
    [
      'a caller border colour replaces the card border',
      ['rounded-lg border border-border', 'border-destructive'],
      'rounded-lg border border-destructive',
    ],
    [
      'a tile given the brand classes loses its tint',
      ['size-9 bg-muted text-muted-foreground', 'bg-primary text-primary-foreground'],
      'size-9 bg-primary text-primary-foreground',
    ],
    ['a later side padding overrides the earlier one only', ['p-6 pt-0', 'pt-6'], 'p-6 pt-6'],
    ['a later padding overrides earlier side paddings', ['px-2 pt-1', 'p-4'], 'p-4'],
    [
      'state variants are overridden only by the same variant',
      ['shadow-sm hover:shadow-md', 'shadow-none'],
      'hover:shadow-md shadow-none',
    ],
    [
      'arbitrary sizes are font sizes',
      ['text-sm text-muted-foreground', 'text-[11px]'],
      'text-muted-foreground text-[11px]',
    ],
    ['unknown classes pass through', ['morven-card', 'p-2 p-3'], 'morven-card p-3'],
  ])('%s', (_name, parts, expected) => {
    expect(cn(...parts)).toBe(expected);
  });

  it('merges every pair of the style sheet classes as the default merger does', async () => {
    const classes = await styleSheetClasses();
    expect(classes.length).toBeGreaterThan(300);
    const differing: string[] = [];
    for (const first of classes) {
      for (const second of classes) {
        const pair = `${first} ${second}`;
        if (cn(pair) !== twMerge(pair)) differing.push(`"${pair}": "${cn(pair)}", default "${twMerge(pair)}"`);
      }
    }
    // A pair listed here has a class whose group styleSheetClassGroups lacks.
    expect(differing.slice(0, 10).join('\n')).toBe('');
  });
});
