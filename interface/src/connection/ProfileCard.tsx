import { useId } from 'react';
import { Pencil, Plug, Server, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { IconButton } from '@/components/ui/icon-button';
import { IconTile, brandTileClasses } from '@/components/ui/icon-tile';
import { formatRelativeTime } from '@/i18n/relative-time';
import { useLanguage } from '@/i18n/useLanguage';
import type { Profile } from './types';

export interface ProfileCardProps {
  profile: Profile;
  connecting: boolean;
  onConnect: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

/** One stored connection with its actions. */
export function ProfileCard({ profile, connecting, onConnect, onEdit, onDelete }: ProfileCardProps) {
  const { t } = useTranslation();
  const nameId = useId();
  const language = useLanguage();
  const when =
    (profile.lastConnectedAt && formatRelativeTime(profile.lastConnectedAt, language, Date.now())) ||
    t('profiles.never');
  const target = `${profile.username} · ${profile.baseUrl}`;

  return (
    <Card className="transition-shadow duration-200 hover:shadow-md">
      <CardContent className="flex items-center gap-4 p-4">
        <IconTile className={brandTileClasses}>
          <Server aria-hidden="true" />
        </IconTile>
        <div className="min-w-0 flex-1 space-y-0.5">
          <p id={nameId} className="truncate font-medium">
            {profile.name}
          </p>
          <p className="truncate font-mono text-xs text-muted-foreground" title={target}>
            {target}
          </p>
          <p className="text-xs text-muted-foreground">{t('profiles.lastConnected', { when })}</p>
        </div>
        <div className="flex shrink-0 items-center gap-1">
          <Button type="button" size="sm" disabled={connecting} onClick={onConnect}>
            <Plug aria-hidden="true" className="size-4" />
            {t('profiles.connect')}
          </Button>
          <IconButton label={t('profiles.edit')} describedBy={nameId} onClick={onEdit} icon={Pencil} />
          <IconButton label={t('profiles.delete')} describedBy={nameId} destructive onClick={onDelete} icon={Trash2} />
        </div>
      </CardContent>
    </Card>
  );
}
