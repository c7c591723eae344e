import { Languages } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { SegmentedSwitch } from '@/components/ui/segmented-switch';
import { LANGUAGES } from '@/i18n/languages';
import { useLanguage } from '@/i18n/useLanguage';

const options = LANGUAGES.map(({ code, label }) => ({ value: code, label: code.toUpperCase(), description: label }));

export function LanguageSwitcher({ className }: { className?: string }) {
  const { t, i18n } = useTranslation();
  const current = useLanguage();
  return (
    <SegmentedSwitch
      label={t('language.aria')}
      icon={Languages}
      size="small"
      pressedColours="theme"
      className={className}
      options={options}
      value={current}
      onChange={(code) => void i18n.changeLanguage(code)}
    />
  );
}
