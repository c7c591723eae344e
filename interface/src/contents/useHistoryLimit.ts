import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCommandRead } from '@/ipc/useCommandRead';
import { libraryHistoryLimit, setLibraryHistoryLimit } from './commands';
import { historyChoiceOf, keepDaysOf, MAX_HISTORY_DAYS } from './history';
import type { HistoryChoice } from './types';

/** What the user has set over the stored value, until the next value is read or saved. */
interface Edit {
  choice: HistoryChoice | null;
  daysText: string;
}

/** The retention of one library: read when shown and for every new id, saved on request; one ticket for both. */
export function useHistoryLimit(repoId: string, onBusyChange: (busy: boolean) => void) {
  const { t } = useTranslation();
  const [edit, setEdit] = useState<Edit | null>(null);

  // A save answers with the stored value, so it writes under the read's own ticket; a refused entry
  // stands on the read's line until the next read or save.
  const limit = useCommandRead(() => libraryHistoryLimit(repoId), [repoId], { onData: () => setEdit(null) });
  const stored = limit.data;
  const { choice, daysText } = edit ?? {
    choice: stored === null ? null : historyChoiceOf(stored),
    daysText: stored !== null && stored > 0 ? String(stored) : '',
  };

  // What was set belongs to the library it was set for.
  useEffect(() => setEdit(null), [repoId]);

  const save = async () => {
    if (choice === null) return;
    const value = keepDaysOf(choice, daysText);
    if ('refusal' in value) {
      limit.showError(t(value.refusal, { max: MAX_HISTORY_DAYS }));
      return;
    }
    onBusyChange(true);
    await limit.write(() => setLibraryHistoryLimit(repoId, value.days));
    onBusyChange(false);
  };

  return {
    stored,
    choice,
    setChoice: (next: HistoryChoice) => setEdit({ choice: next, daysText }),
    daysText,
    setDaysText: (next: string) => setEdit({ choice, daysText: next }),
    error: limit.error,
    loading: limit.loading,
    save,
  };
}
