import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';

export interface ContentsPagerProps {
  total: number;
  page: number;
  pageCount: number;
  disabled: boolean;
  onPage: (page: number) => void;
}

export function ContentsPager({ total, page, pageCount, disabled, onPage }: ContentsPagerProps) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center justify-between gap-3 text-sm text-muted-foreground">
      <span>{t('contents.total', { count: total })}</span>
      <span className="flex items-center gap-2">
        <Button variant="outline" size="sm" disabled={disabled || page <= 1} onClick={() => onPage(page - 1)}>
          {t('contents.previous')}
        </Button>
        <span className="tabular-nums">
          {page} / {pageCount}
        </span>
        <Button variant="outline" size="sm" disabled={disabled || page >= pageCount} onClick={() => onPage(page + 1)}>
          {t('contents.next')}
        </Button>
      </span>
    </div>
  );
}
