import { useTranslation } from 'react-i18next';
import { Pager } from '@/components/ui/pager';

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
    <Pager
      summary={t('users.showingRange', { from, to, total: totalCount })}
      position={t('users.pageOf', { page, pages })}
      previousLabel={t('users.prev')}
      nextLabel={t('users.next')}
      hasPrevious={page > 1}
      hasNext={page < pages}
      busy={loading}
      onPrevious={() => onPage(page - 1)}
      onNext={() => onPage(page + 1)}
    />
  );
}
