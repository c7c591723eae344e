export const LANGUAGES = [
  { code: 'en', label: 'English' },
  { code: 'hu', label: 'Magyar' },
  { code: 'ro', label: 'Română' },
] as const;

export type LanguageCode = (typeof LANGUAGES)[number]['code'];

export const DEFAULT_LANGUAGE: LanguageCode = 'en';
export const LANGUAGE_STORAGE_KEY = 'tarvane-admin.language';

const supported = new Set<string>(LANGUAGES.map((language) => language.code));

export function isSupportedLanguage(code: string): code is LanguageCode {
  return supported.has(code);
}

/** A supported code as it is, else its part before "-" when that is supported, else English. */
export function resolveLanguage(stored: string | null | undefined): LanguageCode {
  if (!stored) return DEFAULT_LANGUAGE;
  if (isSupportedLanguage(stored)) return stored;
  const base = stored.split('-')[0] ?? '';
  return isSupportedLanguage(base) ? base : DEFAULT_LANGUAGE;
}

// Storage may be unavailable (private mode, a sandboxed view); the language then
// simply is not remembered.
export function readStoredLanguage(): string | null {
  try {
    return window.localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    return null;
  }
}

export function storeLanguage(code: LanguageCode): void {
  try {
    window.localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
  } catch {
    // Not remembered; nothing else depends on it.
  }
}
