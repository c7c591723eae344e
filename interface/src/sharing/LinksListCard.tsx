import { Link2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { PlaceholderRows } from '@/components/ui/placeholder-rows';
import { LinksTable } from './LinksTable';
import type { LinkKind, LinkRow } from './types';

export interface LinksListCardProps {
  kind: LinkKind;
  links: LinkRow[];
  openToken: string | null;
  loading: boolean;
  failed: boolean;
  onToggleDetails: (token: string) => void;
  onRevoke: (link: LinkRow) => void;
}

/** The list's card: placeholder rows while loading, nothing after a failure, else the table or why it is empty. */
export function LinksListCard({
  kind,
  links,
  openToken,
  loading,
  failed,
  onToggleDetails,
  onRevoke,
}: LinksListCardProps) {
  const { t } = useTranslation();
  return (
    // Clipped to its corners without a scroll box of its own, so the table's header stands as the page scrolls.
    <Card className="overflow-clip p-0">
      {loading ? (
        <PlaceholderRows label={t('links.loading')} rows={5} />
      ) : failed ? null : links.length === 0 ? (
        <div className="flex flex-col items-center gap-3 p-10 text-sm text-muted-foreground">
          <span className="inline-flex size-12 items-center justify-center rounded-full bg-muted">
            <Link2 aria-hidden="true" className="size-5" />
          </span>
          {t(kind === 'upload' ? 'links.emptyUpload' : 'links.emptyShare')}
        </div>
      ) : (
        <LinksTable
          kind={kind}
          links={links}
          openToken={openToken}
          onToggleDetails={onToggleDetails}
          onRevoke={onRevoke}
        />
      )}
    </Card>
  );
}
