import type { TFunction } from 'i18next';
import { Crown, ShieldCheck } from 'lucide-react';
import { Badge } from '@/components/ui/badge';

/** Owner and admin stand out as badges; a plain member is muted text. */
export function memberRoleBadge(role: string, t: TFunction) {
  if (role === 'Owner') {
    return (
      <Badge variant="secondary">
        <Crown className="size-3" aria-hidden="true" />
        {t('groups.roleOwner')}
      </Badge>
    );
  }
  if (role === 'Admin') {
    return (
      <Badge variant="outline">
        <ShieldCheck className="size-3" aria-hidden="true" />
        {t('groups.roleAdmin')}
      </Badge>
    );
  }
  return <span className="text-muted-foreground">{t('groups.roleMember')}</span>;
}
