import { useTranslation } from 'react-i18next';
import { Pager } from '@/components/ui/pager';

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
    <Pager
      summary={t('contents.total', { count: total })}
      position={`${page} / ${pageCount}`}
      previousLabel={t('contents.previous')}
      nextLabel={t('contents.next')}
      hasPrevious={page > 1}
      hasNext={page < pageCount}
      busy={disabled}
      onPrevious={() => onPage(page - 1)}
      onNext={() => onPage(page + 1)}
    />
  );
}
