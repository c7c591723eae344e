import { Languages } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import { LANGUAGES } from '@/i18n/languages';
import { useLanguage } from '@/i18n/useLanguage';

export function LanguageSwitcher({ className }: { className?: string }) {
  const { t, i18n } = useTranslation();
  const current = useLanguage();
  return (
    <div
      role="group"
      aria-label={t('language.aria')}
      className={cn('inline-flex items-center gap-1 rounded-md border border-border p-0.5', className)}
    >
      <Languages aria-hidden="true" className="mx-1 size-4 text-muted-foreground" />
      {LANGUAGES.map(({ code, label }) => {
        const pressed = code === current;
        return (
          <button
            key={code}
            type="button"
            title={label}
            aria-pressed={pressed}
            onClick={() => void i18n.changeLanguage(code)}
            className={cn(
              'rounded px-2 py-0.5 text-xs font-medium transition-colors',
              pressed ? 'bg-primary text-primary-foreground' : 'text-muted-foreground hover:bg-muted',
            )}
          >
            {code.toUpperCase()}
            <span className="sr-only"> — {label}</span>
          </button>
        );
      })}
    </div>
  );
}
