import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { cn } from '@/lib/cn';
import { focusKeyOf } from '@/lib/focus-return';
import { accessPathLabel, severActionOf, strongestLabel, type SeverAction } from './access';
import { translateAccessText } from './access-text';
import { PermissionIcon } from './PermissionIcon';
import { TONE_BADGE, TONE_FILL, type AccessTone } from './tones';
import type { AccessPath, StrongestPermission } from './types';

export interface AccessRowProps {
  repoId: string;
  tone: AccessTone;
  name: string;
  ownerName: string;
  paths: readonly AccessPath[];
  /** Null for a library the user does not reach. */
  strongest: StrongestPermission | null;
  busy: boolean;
  onSever: (action: SeverAction) => void;
}

function pathKeys(paths: readonly AccessPath[]): string[] {
  const seen = new Map<string, number>();
  return paths.map((path) => {
    const kind = path.kind === 'viaGroup' ? `viaGroup:${path.groupId}` : path.kind;
    const occurrence = seen.get(kind) ?? 0;
    seen.set(kind, occurrence + 1);
    return `${kind}#${occurrence}`;
  });
}

export function AccessRow({ repoId, tone, name, ownerName, paths, strongest, busy, onSever }: AccessRowProps) {
  const { t } = useTranslation();
  const nameId = useId();
  const pathId = useRowNameIds();
  const keys = pathKeys(paths);
  return (
    <div {...focusKeyOf('access', repoId)} className="flex gap-3 rounded-md border border-border p-3">
      <span aria-hidden="true" className={cn('w-1 shrink-0 rounded-full', TONE_FILL[tone.tone])} />
      <div className="min-w-0 flex-1 space-y-1.5">
        <div className="flex items-start justify-between gap-3">
          <div className="min-w-0">
            <div id={nameId} className="truncate font-medium">
              {name}
            </div>
            <div className="truncate text-xs text-muted-foreground">{ownerName}</div>
          </div>
          <span
            className={cn(
              'inline-flex shrink-0 items-center gap-1 rounded-full px-2 py-0.5 text-xs',
              TONE_BADGE[tone.tone],
            )}
          >
            <PermissionIcon kind={tone.iconKind} />
            {strongest === null ? t('access.toneNone') : translateAccessText(t, strongestLabel(strongest))}
            {tone.uncertain && (
              <span title={t('access.uncertainHint')} aria-label={t('access.uncertainHint')} className="font-bold">
                ?
              </span>
            )}
          </span>
        </div>
        {paths.length > 0 && (
          <ul className="space-y-1 text-sm">
            {paths.map((path, index) => {
              const action = severActionOf(path);
              const label = translateAccessText(t, accessPathLabel(path));
              return (
                <li key={keys[index]} className="flex flex-wrap items-center gap-x-3 gap-y-1">
                  <span id={pathId(index)}>{label}</span>
                  {action.kind === 'none' ? (
                    <span className="text-xs text-muted-foreground">{t(action.reasonKey)}</span>
                  ) : (
                    // One library has a Sever button for each way in: its description, the library
                    // and then the way, tells which.
                    <Button
                      type="button"
                      variant="ghost"
                      size="sm"
                      aria-describedby={`${nameId} ${pathId(index)}`}
                      disabled={busy}
                      onClick={() => onSever(action)}
                    >
                      {t('access.sever')}
                    </Button>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </div>
  );
}
