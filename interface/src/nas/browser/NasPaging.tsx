import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';

export interface NasPagingProps {
  total: number;
  page: number;
  pages: number;
  disabled: boolean;
  onPrevious: () => void;
  onNext: () => void;
}

export function NasPaging({ total, page, pages, disabled, onPrevious, onNext }: NasPagingProps) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-wrap items-center justify-between gap-3 text-sm text-muted-foreground">
      <span className="tabular-nums">{t('nas.total', { count: total })}</span>
      <div className="flex items-center gap-2">
        <Button type="button" variant="outline" size="sm" disabled={disabled || page <= 1} onClick={onPrevious}>
          {t('nas.previous')}
        </Button>
        <span className="tabular-nums">
          {page} / {pages}
        </span>
        <Button type="button" variant="outline" size="sm" disabled={disabled || page >= pages} onClick={onNext}>
          {t('nas.next')}
        </Button>
      </div>
    </div>
  );
}
