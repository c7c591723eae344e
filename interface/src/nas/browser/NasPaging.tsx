import { useTranslation } from 'react-i18next';
import { Pager } from '@/components/ui/pager';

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
    <Pager
      summary={t('nas.total', { count: total })}
      position={`${page} / ${pages}`}
      previousLabel={t('nas.previous')}
      nextLabel={t('nas.next')}
      hasPrevious={page > 1}
      hasNext={page < pages}
      busy={disabled}
      onPrevious={onPrevious}
      onNext={onNext}
    />
  );
}
