import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { CancelButton } from '@/components/ui/cancel-button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { notify } from '@/feedback/store';
import { useCommandRead } from '@/ipc/useCommandRead';
import { useCommandRun } from '@/ipc/useCommandRun';
import { addUserToGroup, searchGroups } from '@/groups/commands';
import type { GroupDto } from '@/groups/types';
import { useViewHeading } from '@/lib/useViewFocus';

export interface AddUserToGroupPanelProps {
  email: string;
  /** Ids of the groups the account is already in. */
  memberGroupIds: ReadonlySet<number>;
  onDone: () => void;
  onCancel: () => void;
}

export function AddUserToGroupPanel({ email, memberGroupIds, onDone, onCancel }: AddUserToGroupPanelProps) {
  const { t } = useTranslation();
  const nameId = useRowNameIds();
  const [text, setText] = useState('');
  // Each search its own object, so asking the same text again reads again.
  const [asked, setAsked] = useState<{ query: string } | null>(null);
  const found = useCommandRead(() => searchGroups(asked!.query), [asked], { enabled: asked !== null });
  const adding = useCommandRun();
  const busy = adding.busy || found.loading;
  const error = adding.error ?? found.error;
  const results = found.data;
  const title = t('users.addToGroup');
  // The panel takes the place of the Add to group that opened it: the focus goes to its title, and
  // back to that button as it closes, a group added or not.
  const heading = useViewHeading();

  // A failed search takes its results away; only the newest search shows its answer.
  const search = () => {
    const query = text.trim();
    if (query === '') return;
    adding.clearError();
    setAsked({ query });
  };

  const add = (group: GroupDto) =>
    adding.run(async () => {
      await addUserToGroup(group.id, email);
      notify(t('feedback.memberAdded', { name: email, group: group.name }));
      onDone();
    });

  return (
    <Card role="group" aria-label={title}>
      <CardContent className="space-y-3 p-4">
        <h4 ref={heading} className="text-sm font-semibold">
          {title}
        </h4>
        <div className="flex gap-2">
          <Input
            aria-label={t('users.searchGroupsHint')}
            placeholder={t('users.searchGroupsHint')}
            // Read-only rather than disabled while a search runs, so the Enter that started it
            // leaves the focus here.
            readOnly={busy}
            aria-disabled={busy || undefined}
            className="aria-disabled:opacity-50"
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== 'Enter' || busy) return;
              event.preventDefault();
              search();
            }}
          />
          <Button
            type="button"
            variant="outline"
            disabled={busy || text.trim() === ''}
            keepsFocus
            onClick={() => search()}
          >
            {t('groups.search')}
          </Button>
        </div>
        {error !== null && <InlineError message={error} form="box" />}
        {results !== null &&
          (results.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('users.noGroupMatches')}</p>
          ) : (
            <ul className="divide-y divide-border rounded-md border border-border">
              {results.map((group, index) => (
                <li key={group.id} className="flex items-center justify-between gap-3 px-3 py-2 text-sm">
                  <span id={nameId(index)} className="truncate">
                    {group.name}
                  </span>
                  {memberGroupIds.has(group.id) ? (
                    <span className="shrink-0 text-xs text-muted-foreground">{t('users.alreadyMember')}</span>
                  ) : (
                    <Button
                      type="button"
                      variant="outline"
                      size="sm"
                      aria-describedby={nameId(index)}
                      disabled={busy}
                      onClick={() => void add(group)}
                    >
                      {t('users.addToGroup')}
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          ))}
        <CancelButton disabled={busy} onCancel={onCancel}>
          {t('groups.cancel')}
        </CancelButton>
      </CardContent>
    </Card>
  );
}
