import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';

export interface UsersPagingProps {
  page: number;
  pages: number;
  perPage: number;
  totalCount: number;
  loading: boolean;
  onPage: (page: number) => void;
}

export function UsersPaging({ page, pages, perPage, totalCount, loading, onPage }: UsersPagingProps) {
  const { t } = useTranslation();
  const from = (page - 1) * perPage + 1;
  const to = Math.min(page * perPage, totalCount);
  return (
    <div className="flex flex-wrap items-center justify-between gap-3 text-sm text-muted-foreground">
      <span className="tabular-nums">{t('users.showingRange', { from, to, total: totalCount })}</span>
      <div className="flex items-center gap-2">
        <Button
          type="button"
          variant="outline"
          size="sm"
          disabled={page <= 1 || loading}
          onClick={() => onPage(page - 1)}
        >
          {t('users.prev')}
        </Button>
        <span className="tabular-nums">{t('users.pageOf', { page, pages })}</span>
        <Button
          type="button"
          variant="outline"
          size="sm"
          disabled={page >= pages || loading}
          onClick={() => onPage(page + 1)}
        >
          {t('users.next')}
        </Button>
      </div>
    </div>
  );
}
