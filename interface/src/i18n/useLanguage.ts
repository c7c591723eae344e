import { useTranslation } from 'react-i18next';
import { DEFAULT_LANGUAGE, resolveLanguage, type LanguageCode } from './languages';

/** The resolved interface language, for the platform's number, date and time formatters. */
export function useLanguage(): LanguageCode {
  const { i18n } = useTranslation();
  return i18n.resolvedLanguage ? resolveLanguage(i18n.resolvedLanguage) : DEFAULT_LANGUAGE;
}
