import type { ReactNode } from 'react';
import { AlertTriangle, UsersRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { columnHeaderVariants } from '@/components/ui/data-table';
import { cn } from '@/lib/cn';
import { accessCellKey, type AccessGrid, type AccessGridCell } from './access-grid';
import { permissionText } from './permission-text';
import { TONE_BADGE, type Tone } from './tones';

export const MANY_GRID_COLUMNS = 40;

function ToneBadge({ tone, title, children }: { tone: Tone; title?: string; children: ReactNode }) {
  return (
    <span
      title={title}
      className={cn('inline-flex items-center rounded-full px-2 py-0.5 text-xs font-semibold', TONE_BADGE[tone])}
    >
      {children}
    </span>
  );
}

function GridCell({ cell, libraryUncertain }: { cell: AccessGridCell | undefined; libraryUncertain: boolean }) {
  const { t } = useTranslation();
  if (!cell) {
    return libraryUncertain ? (
      <ToneBadge tone="unknown" title={t('shareMap.gridQuestionCell')}>
        ?
      </ToneBadge>
    ) : (
      <span aria-hidden="true" className="text-muted-foreground">
        –
      </span>
    );
  }
  const codes = cell.unknownCodes.join(', ');
  const title =
    cell.uncertain && cell.unknownCodes.length > 0
      ? t('shareMap.gridUnknownCodes', { codes })
      : cell.code !== null && libraryUncertain
        ? t('shareMap.gridCouldBeStronger')
        : undefined;
  return (
    <span className="inline-flex items-center gap-1">
      <ToneBadge tone={cell.tone} title={title}>
        {cell.code === null ? <span className="max-w-[6rem] truncate">{codes}</span> : permissionText(t, cell.code)}
      </ToneBadge>
      {cell.viaGroupOnly && <UsersRound role="img" aria-label={t('shareMap.gridViaGroup')} className="size-3.5" />}
      {cell.alsoDirect && (
        <AlertTriangle role="img" aria-label={t('shareMap.gridBothPaths')} className="size-3.5 text-status-warning" />
      )}
      {cell.uncertain && <span className="text-xs font-semibold">?</span>}
    </span>
  );
}

/** People by libraries: the strongest known permission of each person in each library. */
export function ShareMapGrid({ model, resolvedPeopleCount }: { model: AccessGrid; resolvedPeopleCount: number }) {
  const { t } = useTranslation();
  return (
    <div className="space-y-3">
      {model.unresolvedGroups.length > 0 && (
        <p role="alert" className="rounded-md bg-status-warning-bg px-3 py-2 text-sm text-status-warning">
          {t('shareMap.gridIncomplete', { names: model.unresolvedGroups.map((group) => group.name).join(', ') })}
        </p>
      )}
      <p className="text-sm text-muted-foreground">
        {t('shareMap.gridResolvedPeople', { count: resolvedPeopleCount })}
      </p>
      {resolvedPeopleCount > MANY_GRID_COLUMNS && (
        <p className="text-sm text-status-warning">{t('shareMap.gridManyColumns')}</p>
      )}
      <div className="overflow-x-auto">
        <table className="text-left text-sm">
          <thead className="border-b border-border text-muted-foreground">
            <tr>
              <th scope="col" className={cn(columnHeaderVariants(), 'sticky left-0 z-10 bg-card')}>
                {t('shareMap.colLibrary')}
              </th>
              {model.people.map((person) => (
                // A person is named as written: in capitals an address would read another way.
                <th
                  key={person.email}
                  scope="col"
                  className={cn(columnHeaderVariants({ nowrap: true }), 'normal-case')}
                >
                  {person.label}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {model.libraries.map((library) => (
              <tr key={library.repoId} className="border-b border-border last:border-0">
                <th scope="row" className="sticky left-0 z-10 whitespace-nowrap bg-card px-3 py-2 font-medium">
                  {library.repoName}
                </th>
                {model.people.map((person) => (
                  <td key={person.email} className="px-3 py-2">
                    <GridCell
                      cell={model.cells.get(accessCellKey(library.repoId, person.email))}
                      libraryUncertain={library.uncertain}
                    />
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
        <ToneBadge tone="full">{t('shareMap.gridLegendWritable')}</ToneBadge>
        <ToneBadge tone="readOnly">{t('shareMap.gridLegendReadOnly')}</ToneBadge>
        <ToneBadge tone="unknown">{t('shareMap.gridLegendUnknown')}</ToneBadge>
        <span className="inline-flex items-center gap-1">
          <UsersRound aria-hidden="true" className="size-3.5" />
          {t('shareMap.gridViaGroup')}
        </span>
        <span className="inline-flex items-center gap-1">
          <AlertTriangle aria-hidden="true" className="size-3.5 text-status-warning" />
          {t('shareMap.gridBothPaths')}
        </span>
      </div>
    </div>
  );
}
