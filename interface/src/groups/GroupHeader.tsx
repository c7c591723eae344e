import { ChevronLeft, Pencil, Trash2, Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { IconButton } from '@/components/ui/icon-button';
import { OwnerCell } from '@/components/ui/owner-cell';
import { groupIdentity, groupOwnerIdentity } from '@/lib/identity';
import type { GroupDto } from './types';

export interface GroupHeaderProps {
  group: GroupDto;
  name: string;
  memberTotal: number | null;
  libraryCount: number | null;
  onBack: () => void;
  onRename: () => void;
  onTransfer: () => void;
  onDelete: () => void;
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <div className="text-[11px] font-semibold uppercase tracking-[0.05em] text-muted-foreground">{label}</div>
      <div className="font-mono text-lg tabular-nums">{value}</div>
    </div>
  );
}

export function GroupHeader({
  group,
  name,
  memberTotal,
  libraryCount,
  onBack,
  onRename,
  onTransfer,
  onDelete,
}: GroupHeaderProps) {
  const { t } = useTranslation();
  const figure = (key: string, count: number | null) => (count === null ? t('groups.countUnknown') : t(key, { count }));

  return (
    <div className="space-y-3">
      <Button type="button" variant="ghost" size="sm" onClick={onBack}>
        <ChevronLeft className="size-4" aria-hidden="true" />
        {t('groups.back')}
      </Button>
      <Card>
        <CardContent className="flex flex-wrap items-center justify-between gap-6 pt-6">
          <div className="space-y-3">
            <h1 className="text-xl font-semibold">
              <OwnerCell owner={{ ...groupIdentity(group), label: name }} showKindLabel={false} />
            </h1>
            <OwnerCell owner={groupOwnerIdentity(group)} />
          </div>
          <div className="flex items-center gap-8">
            <Figure label={t('groups.colMembers')} value={figure('groups.memberCount', memberTotal)} />
            <Figure label={t('groups.colLibraries')} value={figure('groups.libraryCount', libraryCount)} />
            <div role="group" aria-label={t('groups.detailActions')} className="flex items-center gap-1">
              <IconButton label={t('groups.rename')} onClick={onRename}>
                <Pencil className="size-4" aria-hidden="true" />
              </IconButton>
              <IconButton label={t('groups.transfer')} onClick={onTransfer}>
                <Users className="size-4" aria-hidden="true" />
              </IconButton>
              <span role="separator" aria-orientation="vertical" className="mx-1 h-6 w-px bg-border" />
              <IconButton label={t('groups.delete')} destructive onClick={onDelete}>
                <Trash2 className="size-4" aria-hidden="true" />
              </IconButton>
            </div>
          </div>
        </CardContent>
      </Card>
    </div>
  );
}
