import { clsx, type ClassValue } from 'clsx';
import { createTailwindMerge, getDefaultConfig } from 'tailwind-merge';

/**
 * The class groups our style sheet has classes of. The merger builds its
 * lookup of every group it knows when it first runs, on the first screen; the
 * default set of all 280 groups costs the page about 0.7 MiB more than these.
 * A class of any other group would pass through unmerged, so cn.test.ts
 * merges every pair of the style sheet's classes with this merger and with the
 * default one and names each pair they merge apart: a class that needs a group
 * this list lacks.
 */
// prettier-ignore
const styleSheetClassGroups: readonly string[] = [
  'container', 'display', 'overflow', 'overflow-x', 'overflow-y', 'position', 'top', 'right', 'bottom', 'left',
  'visibility', 'z', 'flex-direction', 'flex-wrap', 'flex', 'grow', 'shrink', 'grid-cols', 'gap', 'gap-x', 'gap-y',
  'justify-content', 'align-items', 'p', 'px', 'py', 'pt', 'pr', 'pb', 'pl', 'mx', 'my', 'mt', 'mr', 'ml', 'space-y', 'w',
  'min-w', 'max-w', 'h', 'min-h', 'max-h', 'size', 'font-size', 'font-style', 'font-weight', 'font-family',
  'fvn-spacing', 'tracking', 'leading', 'list-style-type', 'text-alignment', 'text-color', 'text-decoration',
  'text-transform', 'text-overflow', 'vertical-align', 'whitespace', 'break', 'bg-color', 'rounded', 'border-w', 'border-w-t',
  'border-w-b', 'border-w-l', 'divide-y', 'border-color', 'border-color-t', 'border-color-b', 'border-color-l',
  'divide-color', 'outline-style', 'outline-w', 'outline-offset', 'outline-color', 'ring-w', 'ring-w-inset', 'ring-color', 'ring-offset-w', 'shadow', 'shadow-color',
  'opacity', 'filter', 'table-layout', 'transition', 'duration', 'animate', 'translate-x', 'translate-y', 'cursor',
  'pointer-events', 'select', 'appearance', 'sr', 'content', 'inset',
];

// The entries of a table keyed by class group that belong to a kept group.
function keptEntries<T>(groups: Readonly<Record<string, T>>): [string, T][] {
  return Object.entries(groups).filter(([group]) => styleSheetClassGroups.includes(group));
}

const mergeClasses = createTailwindMerge(() => {
  const defaults = getDefaultConfig();
  const conflicts = keptEntries<readonly string[]>(defaults.conflictingClassGroups);
  return {
    ...defaults,
    classGroups: Object.fromEntries(keptEntries(defaults.classGroups)),
    conflictingClassGroups: Object.fromEntries(
      conflicts.map(([group, others]) => [group, others.filter((other) => styleSheetClassGroups.includes(other))]),
    ),
    conflictingClassGroupModifiers: Object.fromEntries(keptEntries(defaults.conflictingClassGroupModifiers)),
  };
});

/** Joins class parts and lets a later utility override an earlier one for the same property. */
export function cn(...parts: ClassValue[]): string {
  return mergeClasses(clsx(parts));
}
