import { Link2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { PageTitle } from '@/components/ui/page-title';
import { SegmentedSwitch } from '@/components/ui/segmented-switch';
import type { LinkKind } from './types';

const KINDS: readonly LinkKind[] = ['share', 'upload'];
const kindLabel = (kind: LinkKind) => (kind === 'upload' ? 'links.kindUpload' : 'links.kindShare');

export interface LinksListHeaderProps {
  kind: LinkKind;
  count: number;
  onKind: (kind: LinkKind) => void;
}

export function LinksListHeader({ kind, count, onKind }: LinksListHeaderProps) {
  const { t } = useTranslation();
  return (
    <PageTitle icon={Link2} variant="reports" title={t(kindLabel(kind))} note={t('links.total', { count })}>
      <SegmentedSwitch
        label={t('links.kindLabel')}
        options={KINDS.map((option) => ({ value: option, label: t(kindLabel(option)) }))}
        value={kind}
        onChange={onKind}
      />
    </PageTitle>
  );
}
