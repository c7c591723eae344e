import { Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import type { OwnerIdentity } from '@/lib/identity';

export interface OwnerCellProps {
  owner: OwnerIdentity;
  showKindLabel?: boolean;
}

export function OwnerCell({ owner, showKindLabel = true }: OwnerCellProps) {
  const { t } = useTranslation();
  const isGroup = owner.kind === 'group';
  return (
    <div className="flex items-center gap-2.5">
      <span
        aria-hidden="true"
        className={cn(
          'inline-flex size-8 shrink-0 items-center justify-center text-[11px] font-semibold',
          owner.tint,
          isGroup ? 'rounded-md' : 'rounded-full',
        )}
      >
        {isGroup ? <Users className="size-4" /> : owner.monogram}
      </span>
      <div className="min-w-0">
        <div className="truncate">{owner.label}</div>
        {isGroup && showKindLabel && (
          <div className="truncate text-xs text-muted-foreground">{t('libraries.ownerIsGroup')}</div>
        )}
      </div>
    </div>
  );
}
