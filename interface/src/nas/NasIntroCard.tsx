import { HardDrive } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';

/** What the module is, shown while nothing is set up. */
export function NasIntroCard() {
  const { t } = useTranslation();
  return (
    <Card>
      <CardContent className="flex gap-4 pt-6">
        <HardDrive aria-hidden="true" className="size-8 shrink-0 text-primary" />
        <div className="space-y-1">
          <h2 className="text-lg font-semibold">{t('nas.introTitle')}</h2>
          <p className="text-sm text-muted-foreground">{t('nas.introBody')}</p>
        </div>
      </CardContent>
    </Card>
  );
}
