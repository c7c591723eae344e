import { Ban } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { InlineError } from '@/components/ui/inline-error';
import { useLanguage } from '@/i18n/useLanguage';
import { errorMessage } from '@/ipc/errors';
import type { LibrarySectionProps } from '@/libraries/types';
import { LibraryShareMatrix } from './LibraryShareMatrix';
import { buildShareMatrixRows } from './share-matrix';
import { useLibraryShares } from './useLibraryShares';
import { useShareRowActions } from './useShareRowActions';

/** Who reaches the library directly and how: a matrix of parties by permission level. */
export function LibrarySharesPanel({ library, disabled, onBusyChange }: LibrarySectionProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const shares = useLibraryShares(library.id);
  const actions = useShareRowActions(library.id, shares, onBusyChange);
  const { users, groups, usersError, groupsError, loading, error } = shares;
  const { confirming, revokedLabel } = actions;
  const busy = disabled || actions.running;

  if (confirming) {
    return (
      <ConfirmPanel
        icon={Ban}
        title={t('shares.revokeTitle')}
        message={
          <>
            <strong>{confirming.identity.label}</strong> {t('shares.revokeWarning')}
          </>
        }
        extra={t('shares.revokeIrreversible')}
        confirmLabel={t('shares.revokeConfirm')}
        cancelLabel={t('shares.cancel')}
        busy={busy}
        // It stands in place of the section, so at the section's level.
        headingLevel={2}
        onConfirm={() => actions.revoke(confirming)}
        onCancel={() => actions.setConfirming(null)}
      />
    );
  }

  const rows = buildShareMatrixRows(library, users, groups, language);

  return (
    <section aria-label={t('shares.matrixHeading')} className="space-y-3">
      <h2 className="text-sm font-semibold">{t('shares.matrixHeading')}</h2>
      <div className="space-y-0.5 text-xs text-muted-foreground">
        <p>{t('shares.rootOnlyHint')}</p>
        <p>{t('shares.publicSharesNotShown')}</p>
        <p>{t('shares.noCreateHint')}</p>
      </div>
      {error !== null && <InlineError form="box" message={error} />}
      {usersError && <InlineError form="box" message={`${t('shares.usersMissing')} ${errorMessage(usersError)}`} />}
      {groupsError && <InlineError form="box" message={`${t('shares.groupsMissing')} ${errorMessage(groupsError)}`} />}
      {revokedLabel !== null && (
        <p role="status" className="text-sm text-status-active">
          {t('shares.revoked', { name: revokedLabel })}
        </p>
      )}
      {loading ? (
        <p className="text-sm text-muted-foreground">{t('shares.loading')}</p>
      ) : (
        <LibraryShareMatrix
          rows={rows}
          directShares={users}
          busy={busy}
          expanded={shares.expanded}
          onToggle={shares.toggle}
          onSetLevel={actions.setLevel}
          onRevoke={actions.setConfirming}
        />
      )}
      {!loading && rows.length === 1 && !usersError && !groupsError && (
        <p className="text-sm text-muted-foreground">{t('shares.empty')}</p>
      )}
    </section>
  );
}
