import { Ban, ChevronDown, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { buttonVariants } from '@/components/ui/button';
import type { VirtualRowPlace } from '@/components/ui/data-table';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { OwnerCell } from '@/components/ui/owner-cell';
import { cn } from '@/lib/cn';
import { PermissionIcon } from './PermissionIcon';
import { permissionText } from './permission-text';
import { PERMISSION_COLUMNS, type ShareMatrixRow } from './share-matrix';
import { permissionTone, TONE_BADGE } from './tones';

export interface ShareRowProps {
  row: ShareMatrixRow;
  busy: boolean;
  onSetLevel: (row: ShareMatrixRow, code: string) => void;
  onRevoke: (row: ShareMatrixRow) => void;
  /** Group rows only. */
  expanded?: boolean;
  onToggleExpand?: () => void;
  /** Its place among the virtual table's rows. */
  place: VirtualRowPlace;
}

export function ShareRow({ row, busy, onSetLevel, onRevoke, expanded, onToggleExpand, place }: ShareRowProps) {
  const { t } = useTranslation();
  return (
    <TableRow {...place}>
      <TableCell>
        {/* As tall as a row's controls, so the owner's row, which has none, stands as high as the others. */}
        <div className="flex min-h-9 items-center gap-1.5">
          {onToggleExpand && (
            <button
              type="button"
              aria-expanded={expanded}
              aria-label={t(expanded ? 'shares.collapseGroup' : 'shares.expandGroup')}
              className="rounded p-0.5 text-muted-foreground hover:bg-muted"
              onClick={onToggleExpand}
            >
              {expanded ? <ChevronDown className="size-4" /> : <ChevronRight className="size-4" />}
            </button>
          )}
          <OwnerCell owner={row.identity} />
        </div>
      </TableCell>
      {row.kind === 'owner' ? (
        <TableCell colSpan={4}>
          <span className={cn('inline-flex items-center gap-1.5 rounded-full px-2 py-0.5 text-xs', TONE_BADGE.full)}>
            <PermissionIcon kind="owner" />
            {t('shares.ownerRow')}
          </span>
        </TableCell>
      ) : (
        <>
          {PERMISSION_COLUMNS.map((code) => {
            const current = row.permission === code;
            const label = permissionText(t, code);
            return (
              <TableCell key={code} align="center">
                <button
                  type="button"
                  aria-pressed={current}
                  aria-label={t('shares.setPermission', { permission: label })}
                  title={t('shares.setPermission', { permission: label })}
                  disabled={busy || current}
                  className="inline-flex min-h-7 items-center justify-center rounded-full px-2 hover:bg-muted disabled:cursor-default"
                  onClick={() => onSetLevel(row, code)}
                >
                  {current ? (
                    <span
                      className={cn(
                        'inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs',
                        TONE_BADGE[permissionTone(code).tone],
                      )}
                    >
                      <PermissionIcon kind={permissionTone(code).iconKind} />
                      <span className="sr-only lg:not-sr-only">{label}</span>
                    </span>
                  ) : (
                    <span aria-hidden="true" className="size-1.5 rounded-full bg-border" />
                  )}
                </button>
              </TableCell>
            );
          })}
          <TableCell>
            <div className="flex items-center justify-end gap-2">
              {row.isUnknownCode && row.permission !== null && (
                <span
                  className={cn(
                    'tone-unknown-fill inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs',
                    TONE_BADGE.unknown,
                  )}
                >
                  <PermissionIcon kind="unknown" />
                  {permissionText(t, row.permission)}
                </span>
              )}
              <button
                type="button"
                aria-label={t('shares.revokeCell')}
                title={t('shares.revokeCell')}
                disabled={busy}
                className={cn(
                  buttonVariants({ variant: 'outline', size: 'icon' }),
                  'size-7 rounded-full text-destructive hover:bg-destructive/10',
                )}
                onClick={() => onRevoke(row)}
              >
                <Ban aria-hidden="true" className="size-3.5" />
              </button>
            </div>
          </TableCell>
        </>
      )}
    </TableRow>
  );
}
