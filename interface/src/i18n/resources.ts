import type { BackendModule } from 'i18next';
import type { Texts } from './types';

export type LanguageTree = Record<string, Texts>;

// Every file locales/<language>/<namespace>.ts becomes one namespace of that
// language's tree; an area adds its texts by adding its three files. The build
// puts each language's files into one chunk of its own, fetched when the
// language is first used.
const namespaceFiles = import.meta.glob<{ default: Texts }>('./locales/*/*.ts');

/** One language's tree of texts; empty for a language that has none. */
export async function loadTexts(language: string): Promise<LanguageTree> {
  const folder = `./locales/${language}/`;
  const files = Object.entries(namespaceFiles).filter(([path]) => path.startsWith(folder));
  const namespaces = await Promise.all(
    files.map(async ([path, load]) => [path.slice(folder.length, -'.ts'.length), (await load()).default] as const),
  );
  return Object.fromEntries(namespaces);
}

/** Hands the internationalisation instance a language's texts when it first needs them. */
export const languageTexts: BackendModule = {
  type: 'backend',
  init: () => {},
  read: (language, _namespace, callback) => {
    loadTexts(language).then(
      (tree) => callback(null, tree),
      (failure: unknown) => callback(failure instanceof Error ? failure : new Error(String(failure)), false),
    );
  },
};
