import { Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DangerPanel } from '@/components/ui/danger-panel';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { creatorLabel } from './LinksTable';
import type { LinkRow } from './types';
import { useLinkRevoke } from './useLinkRevoke';

export interface RevokeLinkPanelProps {
  link: LinkRow;
  /** The link is gone: the list comes back before it is read again. */
  onRevoked: () => void;
  onCancel: () => void;
}

/** The confirmation in place of the list; a failed revocation stays on it with its reason. */
export function RevokeLinkPanel({ link, onRevoked, onCancel }: RevokeLinkPanelProps) {
  const { t } = useTranslation();
  const { busy, error, revoke } = useLinkRevoke(onRevoked);
  return (
    <DangerPanel title={t('links.revokeTitle')} icon={Trash2}>
      <p className="truncate font-mono text-sm">{link.name}</p>
      <p className="text-sm">
        {t('links.creator')}: {creatorLabel(link)}
      </p>
      <p className="text-sm text-muted-foreground">{t('links.revokeWarning')}</p>
      {error !== null && <InlineError form="box" message={error} />}
      <FormFooter
        submitLabel={t('links.revokeConfirm')}
        submitVariant="destructive"
        submitDisabled={busy}
        onSubmit={() => void revoke(link)}
        cancelLabel={t('links.cancel')}
        cancelDisabled={busy}
        onCancel={onCancel}
      />
    </DangerPanel>
  );
}
