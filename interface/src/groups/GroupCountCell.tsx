import { useTranslation } from 'react-i18next';
import type { GroupCount } from './useGroupCounts';

export interface GroupCountCellProps {
  value: GroupCount | undefined;
  pick: (entry: GroupCount) => number | null;
}

export function GroupCountCell({ value, pick }: GroupCountCellProps) {
  const { t } = useTranslation();
  if (!value || value.status === 'loading') {
    return <span aria-hidden="true" className="inline-block h-3 w-8 animate-pulse rounded bg-muted" />;
  }
  if (value.status === 'failed') return <span className="text-muted-foreground">{t('groups.countFailed')}</span>;
  const number = pick(value);
  if (number === null) return <span className="text-muted-foreground">{t('groups.countUnknown')}</span>;
  return <span className="font-mono tabular-nums">{number}</span>;
}
