import type { Texts } from './types';
import { LANGUAGES, type LanguageCode } from './languages';

// Every file locales/<language>/<namespace>.ts becomes one namespace of that
// language's tree; an area adds its texts by adding its three files.
const modules = import.meta.glob<{ default: Texts }>('./locales/*/*.ts', { eager: true });

export type LanguageTree = Record<string, Texts>;

function buildResources(): Record<LanguageCode, LanguageTree> {
  const trees = Object.fromEntries(LANGUAGES.map(({ code }) => [code, {}])) as Record<LanguageCode, LanguageTree>;
  for (const [path, module] of Object.entries(modules)) {
    const match = /\.\/locales\/([^/]+)\/([^/]+)\.ts$/.exec(path);
    if (!match) continue;
    const [, language, namespace] = match;
    const tree = trees[language as LanguageCode];
    if (tree && namespace) tree[namespace] = module.default;
  }
  return trees;
}

export const resources = buildResources();
