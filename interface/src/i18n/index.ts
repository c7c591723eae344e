import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { formatTextValue, type TextValueStyle } from '@/lib/format';
import { languageTree } from './resources';
import {
  DEFAULT_LANGUAGE,
  LANGUAGES,
  isSupportedLanguage,
  readStoredLanguage,
  resolveLanguage,
  storeLanguage,
  type LanguageCode,
} from './languages';

export const i18n = i18next.createInstance();

function applyLanguage(code: LanguageCode): void {
  storeLanguage(code);
  document.documentElement.lang = code;
}

/** Resolves the stored language, writes it back and sets the document's language. */
export function startLanguage(): LanguageCode {
  const language = resolveLanguage(readStoredLanguage());
  void i18n.changeLanguage(language);
  applyLanguage(language);
  return language;
}

// Quantities in the texts are grouped the language's way ("1,284 files"); other values stand as given.
const textValueFormatter = {
  type: 'formatter' as const,
  init: () => {},
  format: (
    value: unknown,
    _format: string | undefined,
    lng: string | undefined,
    options?: { interpolationkey?: string; formatParams?: Record<string, TextValueStyle | undefined> },
  ) => {
    const name = options?.interpolationkey;
    const style = name === undefined ? undefined : options?.formatParams?.[name];
    return formatTextValue(value, name, resolveLanguage(lng ?? DEFAULT_LANGUAGE), style);
  },
  add: () => {},
  addCached: () => {},
};

// The library asks for a language's texts when it first needs them: the one in
// use and English, its fallback, at start; another when it is chosen. The
// answer comes at once, so every lookup stays synchronous.
const bundledTexts = {
  type: 'backend' as const,
  init: () => {},
  read: (language: string, _namespace: string, done: (error: null, tree: object | null) => void) =>
    done(null, isSupportedLanguage(language) ? languageTree(language) : null),
};

i18n
  .use(initReactI18next)
  .use(textValueFormatter)
  .use(bundledTexts)
  .init({
    supportedLngs: LANGUAGES.map((language) => language.code),
    fallbackLng: DEFAULT_LANGUAGE,
    lng: resolveLanguage(readStoredLanguage()),
    initAsync: false,
    // Values are shown as plain text by React, never as markup; every value passes the formatter.
    interpolation: { escapeValue: false, alwaysFormat: true },
  });

i18n.on('languageChanged', (code) => applyLanguage(resolveLanguage(code)));

startLanguage();
