import packedTrees from 'virtual:language-trees';
import type { Texts } from './types';
import type { LanguageCode } from './languages';

// Every file locales/<language>/<namespace>.ts becomes one namespace of that
// language's tree; an area adds its texts by adding its three files.
export type LanguageTree = Record<string, Texts>;

const parsed = new Map<LanguageCode, LanguageTree>();

/** The language's tree, parsed from its text the first time it is asked for. */
export function languageTree(code: LanguageCode): LanguageTree {
  let tree = parsed.get(code);
  if (!tree) {
    const text = packedTrees[code];
    if (text === undefined) throw new Error(`no interface texts for the language ${code}`);
    tree = JSON.parse(text) as LanguageTree;
    parsed.set(code, tree);
  }
  return tree;
}
