import { useCallback, useEffect, useRef, useState } from 'react';
import { Ban } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { DataTable } from '@/components/ui/data-table';
import { InlineError } from '@/components/ui/inline-error';
import { notify } from '@/feedback/store';
import { useLanguage } from '@/i18n/useLanguage';
import type { CommandError } from '@/ipc/errors';
import { errorMessage } from '@/ipc/errors';
import { uniqueKeys } from '@/lib/unique-keys';
import type { LibrarySectionProps } from '@/libraries/types';
import { listLibraryShares, revokeLibraryShare, updateLibraryShare } from './commands';
import { permissionText } from './permissionText';
import { ShareGroupMembers } from './ShareGroupMembers';
import { ShareRow } from './ShareRow';
import { buildShareMatrixRows, countPermissionColumns, PERMISSION_COLUMNS, type ShareMatrixRow } from './shareMatrix';
import type { ShareEntry } from './types';

const COLUMN_COUNT = 5;

/** Who reaches the library directly and how: a matrix of parties by permission level. */
export function LibrarySharesPanel({ library, disabled, onBusyChange }: LibrarySectionProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const [users, setUsers] = useState<ShareEntry[]>([]);
  const [groups, setGroups] = useState<ShareEntry[]>([]);
  const [usersError, setUsersError] = useState<CommandError | null>(null);
  const [groupsError, setGroupsError] = useState<CommandError | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [confirming, setConfirming] = useState<ShareMatrixRow | null>(null);
  const [runningKey, setRunningKey] = useState<string | null>(null);
  const [revokedLabel, setRevokedLabel] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const lastTicket = useRef(0);
  const repoId = library.id;

  const load = useCallback(async () => {
    const ticket = ++lastTicket.current;
    setLoading(true);
    setError(null);
    try {
      const shares = await listLibraryShares(repoId);
      if (ticket !== lastTicket.current) return;
      setUsers(shares.users);
      setGroups(shares.groups);
      setUsersError(shares.usersError);
      setGroupsError(shares.groupsError);
    } catch (failure) {
      if (ticket !== lastTicket.current) return;
      setUsers([]);
      setGroups([]);
      setUsersError(null);
      setGroupsError(null);
      setError(errorMessage(failure));
    }
    setLoading(false);
  }, [repoId]);

  useEffect(() => {
    void load();
  }, [load]);

  // An undo runs from a notification after this render: it reaches the newest loader.
  const reload = useRef(load);
  reload.current = load;

  const runChange = async (key: string, action: () => Promise<void>, rethrow: boolean) => {
    setRunningKey(key);
    onBusyChange(true);
    setError(null);
    try {
      await action();
      await reload.current();
    } catch (failure) {
      if (rethrow) throw failure;
      setError(errorMessage(failure));
    } finally {
      setRunningKey(null);
      onBusyChange(false);
    }
  };

  const setLevel = (row: ShareMatrixRow, code: string) => {
    const target = row.target;
    const previous = row.permission;
    if (target === null || previous === null) return;
    const name = row.identity.label;
    setRevokedLabel(null);
    void runChange(
      row.key,
      async () => {
        await updateLibraryShare(repoId, target, code);
        const changedKey = target.kind === 'group' ? 'feedback.permissionChangedGroup' : 'feedback.permissionChanged';
        notify(t(changedKey, { name, level: permissionText(t, code) }), {
          run: () => runChange(row.key, async () => void (await updateLibraryShare(repoId, target, previous)), true),
          undoneMessage: t('feedback.permissionRestored', { name, level: permissionText(t, previous) }),
        });
      },
      false,
    );
  };

  const revoke = (row: ShareMatrixRow) => {
    const target = row.target;
    setConfirming(null);
    if (target === null) return;
    void runChange(
      row.key,
      async () => {
        await revokeLibraryShare(repoId, target);
        setRevokedLabel(row.identity.label);
      },
      false,
    );
  };

  const busy = disabled || runningKey !== null;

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
        onConfirm={() => revoke(confirming)}
        onCancel={() => setConfirming(null)}
      />
    );
  }

  const rows = buildShareMatrixRows(library, users, groups, language);
  const counts = countPermissionColumns(rows);
  const rowKeys = uniqueKeys(rows, (row) => row.key);
  const toggle = (key: string) =>
    setExpanded((before) => {
      const next = new Set(before);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  return (
    <section aria-label={t('shares.matrixHeading')} className="space-y-3">
      <h3 className="text-sm font-semibold">{t('shares.matrixHeading')}</h3>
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
        <DataTable
          columns={[
            { key: 'subject', label: t('shares.colSubject') },
            ...PERMISSION_COLUMNS.map((code) => ({
              key: code,
              label: `${permissionText(t, code)} (${counts[code]})`,
              align: 'center' as const,
            })),
            { key: 'noAccess', label: t('shares.colNoAccess'), align: 'end' },
          ]}
        >
          {rows.map((row) => {
            const key = rowKeys.get(row)!;
            const isGroup = row.kind === 'group' && row.target?.kind === 'group';
            const open = isGroup && expanded.has(key);
            return (
              <ShareRow
                key={key}
                row={row}
                busy={busy}
                onSetLevel={setLevel}
                onRevoke={setConfirming}
                expanded={isGroup ? open : undefined}
                onToggleExpand={isGroup ? () => toggle(key) : undefined}
                expansion={
                  open && row.target?.kind === 'group' && row.permission !== null ? (
                    <ShareGroupMembers
                      groupId={row.target.id}
                      permission={row.permission}
                      directShares={users}
                      columnCount={COLUMN_COUNT}
                    />
                  ) : undefined
                }
              />
            );
          })}
        </DataTable>
      )}
      {!loading && rows.length === 1 && !usersError && !groupsError && (
        <p className="text-sm text-muted-foreground">{t('shares.empty')}</p>
      )}
    </section>
  );
}
