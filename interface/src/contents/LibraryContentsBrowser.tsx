import { Ban, FolderOpen, Lock, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { useLanguage } from '@/i18n/useLanguage';
import { Breadcrumbs } from './Breadcrumbs';
import { ContentsNotice } from './ContentsNotice';
import { ContentsPager } from './ContentsPager';
import { DirentTable } from './DirentTable';
import { childDirPath, pageCountOf, pageOf, sortDirents } from './paths';
import type { ContentsAccess } from './types';
import { useContentsBrowser } from './useContentsBrowser';

export interface LibraryContentsBrowserProps {
  repoId: string;
  access: ContentsAccess;
  /** The host is busy: every control is blocked and a delete confirmation waits. */
  disabled: boolean;
  /** True when a delete or download starts, false when it ends; listings are not reported. */
  onBusyChange: (busy: boolean) => void;
  /** Told the shown folder on mount and whenever it changes. */
  onDirChange?: (folder: string) => void;
  /** Each new value other than undefined lists the folder again. */
  reloadSignal?: unknown;
}

export function LibraryContentsBrowser({
  repoId,
  access,
  disabled,
  onBusyChange,
  onDirChange,
  reloadSignal,
}: LibraryContentsBrowserProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const browser = useContentsBrowser({ repoId, access, onBusyChange, onDirChange, reloadSignal });

  if (access === 'encrypted') return <ContentsNotice icon={Lock} text={t('errors.encryptedLibraryNotBrowsable')} />;
  if (access === 'editionDisabled') return <ContentsNotice icon={Ban} text={t('errors.contentBrowsingDisabled')} />;

  const entries = browser.contents ? sortDirents(browser.contents.entries, language) : [];
  const pageCount = pageCountOf(entries.length);
  const rows = pageOf(entries, browser.page);
  const { pendingDelete, loading, error } = browser;

  return (
    <section className="space-y-3">
      <Breadcrumbs folder={browser.shown} disabled={disabled} onOpen={browser.open} />
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      {loading && (
        <div role="status" aria-label={t('contents.loading')} className="space-y-2">
          {[0, 1, 2].map((row) => (
            <div key={row} className="h-6 animate-pulse rounded bg-muted" />
          ))}
        </div>
      )}
      {!loading && error === null && browser.contents && entries.length === 0 && (
        <ContentsNotice icon={FolderOpen} text={t('contents.empty')} />
      )}
      {pendingDelete && (
        <ConfirmPanel
          icon={Trash2}
          title={t('contents.deleteConfirmTitle')}
          message={<span className="font-medium">{pendingDelete.entry.name}</span>}
          extra={t('contents.deleteIrreversible')}
          confirmLabel={t('contents.delete')}
          cancelLabel={t('shares.cancel')}
          busy={disabled || loading}
          onConfirm={browser.confirmDelete}
          onCancel={browser.cancelDelete}
        />
      )}
      {rows.length > 0 && (
        <DirentTable
          entries={rows}
          disabled={disabled}
          actionsDisabled={disabled || loading}
          onOpenFolder={(entry) => browser.open(childDirPath(browser.shown, entry.name))}
          onDownload={browser.download}
          onDelete={browser.askDelete}
        />
      )}
      {entries.length > 0 && (
        <ContentsPager
          total={entries.length}
          page={browser.page}
          pageCount={pageCount}
          disabled={disabled}
          onPage={browser.setPage}
        />
      )}
    </section>
  );
}
