import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { Input } from '@/components/ui/input';
import { VirtualList } from '@/components/ui/virtual-list';
import { removeUserFromGroup } from '@/groups/commands';
import { useLanguage } from '@/i18n/useLanguage';
import { errorMessage } from '@/ipc/errors';
import { cn } from '@/lib/cn';
import {
  accessViewRows,
  filterAccessRows,
  hasAccessErrors,
  noAccessRows,
  type AccessViewRow,
  type SeverAction,
} from './access';
import { AccessRow } from './AccessRow';
import { AccessSummaryBar } from './AccessSummaryBar';
import { revokeLibraryShare } from './commands';
import { SeverAccessConfirm } from './SeverAccessConfirm';
import type { Tone } from './tones';
import type { UserAccess } from './types';
import { useAllLibraries } from './useAllLibraries';

export interface AccessPanelProps {
  email: string;
  name: string;
  data: UserAccess;
  loading: boolean;
  error: string | null;
  onReload: () => Promise<void>;
}

interface PendingSever {
  action: SeverAction;
  repoId: string;
  libraryName: string;
}

const repoKey = (row: AccessViewRow) => row.repoId;

function Alert({ text }: { text: string }) {
  return (
    <p
      role="alert"
      className="rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive"
    >
      {text}
    </p>
  );
}

/** Every library a user reaches, the paths that lead there, and the cut of a path where this panel may make it. */
export function AccessPanel({ email, name, data, loading, error, onReload }: AccessPanelProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const [pending, setPending] = useState<PendingSever | null>(null);
  const [busy, setBusy] = useState(false);
  const [severError, setSeverError] = useState<string | null>(null);
  const [toneFilter, setToneFilter] = useState<Tone | null>(null);
  const [showAll, setShowAll] = useState(false);
  const [search, setSearch] = useState('');
  const all = useAllLibraries(showAll);
  // Built once per read and language, so a keystroke in the search only filters.
  const rows = useMemo(
    () =>
      accessViewRows(data.libraries, showAll ? noAccessRows(all.libraries, data.libraries, language) : [], language),
    [data.libraries, all.libraries, showAll, language],
  );
  const shown = useMemo(
    () => filterAccessRows(rows, toneFilter, showAll ? search : '', language),
    [rows, toneFilter, showAll, search, language],
  );
  const tones = useMemo(() => rows.map((row) => row.tone.tone), [rows]);

  const sever = async ({ action, repoId }: PendingSever) => {
    setPending(null);
    setBusy(true);
    setSeverError(null);
    try {
      if (action.kind === 'revokeShare') {
        await revokeLibraryShare(repoId, { kind: 'user', email, name });
      } else if (action.kind === 'leaveGroup') {
        await removeUserFromGroup(action.groupId, email, false);
      }
    } catch (failure) {
      setSeverError(errorMessage(failure));
      setBusy(false);
      return;
    }
    try {
      await onReload();
    } finally {
      setBusy(false);
    }
  };

  if (pending) {
    return (
      <SeverAccessConfirm
        action={pending.action}
        libraryName={pending.libraryName}
        busy={busy}
        onConfirm={() => void sever(pending)}
        onCancel={() => setPending(null)}
      />
    );
  }

  const filtering = toneFilter !== null || (showAll && search.trim() !== '');
  const detail = (failure: Parameters<typeof errorMessage>[0]) => ({ detail: errorMessage(failure) });

  const toggleShowAll = () => {
    if (showAll) {
      setSearch('');
      setToneFilter(null);
    }
    setShowAll(!showAll);
  };

  return (
    <Card role="region" aria-label={t('access.heading')} className="space-y-3 p-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h3 className="text-sm font-semibold">
          {t('access.heading')}{' '}
          <span className="font-normal text-muted-foreground">
            {t('access.libraryCount', { count: data.libraries.length })}
          </span>
        </h3>
        <div className="flex gap-2">
          <Button
            type="button"
            variant="outline"
            size="sm"
            aria-pressed={showAll}
            disabled={all.loading}
            className={cn(showAll && 'bg-muted font-semibold')}
            onClick={toggleShowAll}
          >
            {t('access.showAllLibraries')}
          </Button>
          <Button type="button" variant="ghost" size="sm" disabled={loading} onClick={() => void onReload()}>
            {t('access.reload')}
          </Button>
        </div>
      </div>

      <AccessSummaryBar
        tones={tones}
        active={toneFilter}
        onToggle={(tone) => setToneFilter(toneFilter === tone ? null : tone)}
      />

      {showAll && (
        <Input
          value={search}
          placeholder={t('access.searchLibraries')}
          aria-label={t('access.searchLibraries')}
          onChange={(event) => setSearch(event.target.value)}
        />
      )}

      {error !== null && <Alert text={error} />}
      {severError !== null && <Alert text={severError} />}
      {data.ownedError && <Alert text={t('access.ownedError', detail(data.ownedError))} />}
      {data.besharedError && <Alert text={t('access.besharedError', detail(data.besharedError))} />}
      {data.groupsError && <Alert text={t('access.groupsError', detail(data.groupsError))} />}
      {data.groupErrors.map((failure) => (
        <Alert
          key={failure.groupId}
          text={t('access.groupError', { group: failure.groupName, ...detail(failure.error) })}
        />
      ))}
      {data.permissionLookupError && (
        <Alert text={t('access.permissionLookupError', detail(data.permissionLookupError))} />
      )}
      {all.error !== null && <Alert text={t('access.allLibrariesError', { detail: all.error })} />}
      {all.truncated && <Alert text={t('access.allLibrariesTruncated')} />}

      {all.loading && <p className="text-sm text-muted-foreground">{t('access.allLibrariesLoading')}</p>}
      {loading && <p className="text-sm text-muted-foreground">{t('access.loading')}</p>}
      {!loading && error === null && !hasAccessErrors(data) && data.libraries.length === 0 && (
        <p className="text-sm text-muted-foreground">{t('access.empty')}</p>
      )}

      {shown.length > 0 && (
        <VirtualList
          items={shown}
          itemKey={repoKey}
          estimateSize={110}
          label={t('access.libraryCount', { count: shown.length })}
          itemClassName="pb-2"
        >
          {(row) => (
            <AccessRow
              repoId={row.repoId}
              tone={row.tone}
              name={row.name}
              ownerName={row.ownerName}
              paths={row.paths}
              strongest={row.strongest}
              busy={busy}
              onSever={(action) => setPending({ action, repoId: row.repoId, libraryName: row.name })}
            />
          )}
        </VirtualList>
      )}
      {filtering && shown.length === 0 && (
        <p className="text-sm text-muted-foreground">{t('access.noFilterMatches')}</p>
      )}

      <p className="text-xs text-muted-foreground">{t('access.publicSharesNotShown')}</p>
    </Card>
  );
}
