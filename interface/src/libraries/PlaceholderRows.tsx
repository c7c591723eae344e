import { useTranslation } from 'react-i18next';

/** Six pulsing rows while a page or a search is read. */
export function PlaceholderRows() {
  const { t } = useTranslation();
  return (
    <div aria-busy="true" aria-label={t('libraries.loading')} className="divide-y divide-border">
      {Array.from({ length: 6 }, (_, index) => (
        <div key={index} className="flex animate-pulse items-center gap-3 px-4 py-3">
          <span className="h-3 w-56 rounded bg-muted" />
          <span className="size-8 rounded-full bg-muted" />
          <span className="h-3 w-24 rounded bg-muted" />
          <span className="h-3 w-20 rounded bg-muted" />
        </div>
      ))}
    </div>
  );
}
