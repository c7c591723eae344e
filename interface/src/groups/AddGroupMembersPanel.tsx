import { useEffect, useId, useRef, useState } from 'react';
import { UserPlus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { CancelButton } from '@/components/ui/cancel-button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { Radio } from '@/components/ui/radio';
import { useCommandRun } from '@/ipc/useCommandRun';
import { focusElement, focusLost } from '@/lib/focus-return';
import { useViewHeading } from '@/lib/useViewFocus';
import { addGroupMembers } from './commands';
import { GroupMemberPicker } from './GroupMemberPicker';
import type { AddMembersOutcomeDto } from './types';

export interface AddGroupMembersPanelProps {
  groupId: number;
  /** Some were added: the members are read again while the outcome shows. */
  onAdded: () => void;
  onDone: () => void;
  onCancel: () => void;
}

type Mode = 'pick' | 'paste';

/** The pasted lines, trimmed, without the empty ones; repeats and odd entries are left to the server. */
export function pastedAddresses(text: string): string[] {
  return text
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

function Outcome({ outcome, onDone }: { outcome: AddMembersOutcomeDto; onDone: () => void }) {
  const { t } = useTranslation();
  // The outcome takes the place of the button that added, so its OK takes the focus.
  const ok = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    // Only from nowhere: a user who moved on while the members were added keeps the focus there.
    if (focusLost()) focusElement(ok.current);
  }, []);
  return (
    <div role="status" className="space-y-3 text-sm">
      <p>{t('groups.addedCount', { count: outcome.success.length })}</p>
      {outcome.failed.length > 0 && (
        <>
          <p className="text-status-error">{t('groups.failedCount', { count: outcome.failed.length })}</p>
          <ul className="space-y-1">
            {outcome.failed.map((entry, index) => (
              <li key={`${index}:${entry.email}`}>
                <span className="font-mono">{entry.email}</span> — {entry.errorMsg}
              </li>
            ))}
          </ul>
        </>
      )}
      <Button ref={ok} type="button" onClick={onDone}>
        OK
      </Button>
    </div>
  );
}

export function AddGroupMembersPanel({ groupId, onAdded, onDone, onCancel }: AddGroupMembersPanelProps) {
  const { t } = useTranslation();
  const ids = useId();
  const [mode, setMode] = useState<Mode>('pick');
  const [text, setText] = useState('');
  const [selected, setSelected] = useState<string[]>([]);
  const { busy, error, run } = useCommandRun();
  const [outcome, setOutcome] = useState<AddMembersOutcomeDto | null>(null);
  const title = t('groups.addMembers');
  // The panel takes the place of the Add members that opened it: the focus goes to its title, and
  // back to that button as it closes.
  const heading = useViewHeading();

  const add = async (emails: string[]) => {
    if (emails.length === 0) return;
    await run(async () => {
      const added = await addGroupMembers(groupId, emails);
      setOutcome(added);
      if (added.success.length > 0) onAdded();
    });
  };

  const toggle = (email: string) =>
    setSelected((previous) =>
      previous.includes(email) ? previous.filter((each) => each !== email) : [...previous, email],
    );

  const modeChoice = (value: Mode, label: string) => (
    <Radio name="add-members-mode" value={value} checked={mode === value} onChange={() => setMode(value)}>
      {label}
    </Radio>
  );

  return (
    <Card>
      <CardContent className="pt-6">
        <section aria-label={title} className="space-y-4">
          <h3 ref={heading} className="flex items-center gap-2 font-medium">
            <UserPlus className="size-4" aria-hidden="true" />
            {title}
          </h3>
          {outcome !== null ? (
            <Outcome outcome={outcome} onDone={onDone} />
          ) : (
            <>
              <div role="radiogroup" aria-label={title} className="flex gap-4">
                {modeChoice('pick', t('groups.pickFromList'))}
                {modeChoice('paste', t('groups.pasteAddresses'))}
              </div>
              {mode === 'pick' ? (
                <GroupMemberPicker
                  groupId={groupId}
                  selected={selected}
                  busy={busy}
                  onToggle={toggle}
                  onAdd={() => void add(selected)}
                />
              ) : (
                <div className="space-y-2">
                  <label htmlFor={`${ids}-paste`} className="block text-sm text-muted-foreground">
                    {t('groups.addMembersHint')}
                  </label>
                  <textarea
                    id={`${ids}-paste`}
                    rows={6}
                    value={text}
                    onChange={(event) => setText(event.target.value)}
                    className="w-full rounded-md border border-input bg-background px-3 py-2 font-mono text-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
                  />
                  <Button
                    type="button"
                    disabled={busy || text.trim() === ''}
                    onClick={() => void add(pastedAddresses(text))}
                  >
                    {t('groups.addMembers')}
                  </Button>
                </div>
              )}
              {error !== null && <InlineError form="box" message={error} />}
              <CancelButton disabled={busy} onCancel={onCancel}>
                {t('groups.cancel')}
              </CancelButton>
            </>
          )}
        </section>
      </CardContent>
    </Card>
  );
}
