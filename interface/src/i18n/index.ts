import i18next, { type i18n as I18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { languageTexts } from './resources';
import {
  DEFAULT_LANGUAGE,
  LANGUAGES,
  readStoredLanguage,
  resolveLanguage,
  storeLanguage,
  type LanguageCode,
} from './languages';

/**
 * Sets up an instance that starts in `language` with only that language's texts
 * and fetches another's when it is switched to. Resolves once the starting texts
 * are in.
 */
export function startTexts(instance: I18n, language: LanguageCode) {
  return instance.use(languageTexts).init({
    supportedLngs: LANGUAGES.map(({ code }) => code),
    // English backs a lookup that misses once its texts are in, so starting in
    // another language does not wait for them (see `loadFallbackTexts`).
    fallbackLng: () => (instance.hasResourceBundle(DEFAULT_LANGUAGE, 'translation') ? [DEFAULT_LANGUAGE] : []),
    lng: language,
    initAsync: false,
    // Values are shown as plain text by React, never as markup.
    interpolation: { escapeValue: false },
  });
}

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

/**
 * Fetches the English texts that back every other language's lookups; nothing
 * when English is the language in use. The page calls it once its first screen
 * is drawn.
 */
export function loadFallbackTexts(): Promise<void> {
  return i18n.loadLanguages(DEFAULT_LANGUAGE);
}

/** Settles once the starting language's texts are loaded; the page renders after that. */
export const textsReady = startTexts(i18n.use(initReactI18next), resolveLanguage(readStoredLanguage()));

i18n.on('languageChanged', (code) => applyLanguage(resolveLanguage(code)));

startLanguage();
