import { Pencil, Trash2, Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ActionSeparator, DetailActions, DetailFigure, DetailHeader } from '@/components/ui/detail-header';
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
    <DetailFigure label={label}>
      <div className="font-mono text-lg tabular-nums">{value}</div>
    </DetailFigure>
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
    <DetailHeader title={name} backLabel={t('groups.back')} onBack={onBack}>
      <div className="flex flex-wrap items-center justify-between gap-6">
        <div className="space-y-3">
          <h1 className="text-xl font-semibold">
            <OwnerCell owner={{ ...groupIdentity(group), label: name }} showKindLabel={false} />
          </h1>
          <OwnerCell owner={groupOwnerIdentity(group)} />
        </div>
        <div className="flex items-center gap-8">
          <Figure label={t('groups.colMembers')} value={figure('groups.memberCount', memberTotal)} />
          <Figure label={t('groups.colLibraries')} value={figure('groups.libraryCount', libraryCount)} />
          <DetailActions label={t('groups.detailActions')}>
            <IconButton label={t('groups.rename')} onClick={onRename} icon={Pencil} />
            <IconButton label={t('groups.transfer')} onClick={onTransfer} icon={Users} />
            <ActionSeparator />
            <IconButton label={t('groups.delete')} destructive onClick={onDelete} icon={Trash2} />
          </DetailActions>
        </div>
      </div>
    </DetailHeader>
  );
}
