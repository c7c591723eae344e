import { useTranslation } from 'react-i18next';
import { Badge } from '@/components/ui/badge';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { CardHeader } from '@/components/ui/card-header';

/** The server's reported features, in its own order. */
export function CapabilitiesCard({ features }: { features: readonly string[] }) {
  const { t } = useTranslation();
  return (
    <Card>
      <CardHeader className="pb-3">
        <h2 className="text-sm font-semibold">{t('session.features')}</h2>
      </CardHeader>
      <CardContent>
        {features.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('session.noFeatures')}</p>
        ) : (
          <div className="flex flex-wrap gap-2">
            {features.map((feature, i) => (
              <Badge key={`${i}-${feature}`} variant="outline" className="font-mono">
                {feature}
              </Badge>
            ))}
          </div>
        )}
      </CardContent>
    </Card>
  );
}
