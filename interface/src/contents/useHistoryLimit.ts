import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorMessage } from '@/ipc/errors';
import { requestTickets } from '@/lib/request-tickets';
import { libraryHistoryLimit, setLibraryHistoryLimit } from './commands';
import { historyChoiceOf, keepDaysOf, MAX_HISTORY_DAYS } from './history';
import type { HistoryChoice } from './types';

/** The retention of one library: read when shown and for every new id, saved on request; one ticket for both. */
export function useHistoryLimit(repoId: string, onBusyChange: (busy: boolean) => void) {
  const { t } = useTranslation();
  const [stored, setStored] = useState<number | null>(null);
  const [choice, setChoice] = useState<HistoryChoice | null>(null);
  const [daysText, setDaysText] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const tickets = useRef(requestTickets()).current;

  const show = (days: number | null) => {
    setStored(days);
    setChoice(days === null ? null : historyChoiceOf(days));
    setDaysText(days !== null && days > 0 ? String(days) : '');
  };

  useEffect(() => {
    const mine = tickets.take();
    setLoading(true);
    setError(null);
    libraryHistoryLimit(repoId)
      .then((days) => {
        if (tickets.isCurrent(mine)) show(days);
      })
      .catch((failure: unknown) => {
        if (!tickets.isCurrent(mine)) return;
        setError(errorMessage(failure));
        show(null);
      })
      .finally(() => {
        if (tickets.isCurrent(mine)) setLoading(false);
      });
  }, [repoId]);

  const save = async () => {
    if (choice === null) return;
    const value = keepDaysOf(choice, daysText);
    if ('refusal' in value) {
      setError(t(value.refusal, { max: MAX_HISTORY_DAYS }));
      return;
    }
    const mine = tickets.take();
    onBusyChange(true);
    setError(null);
    try {
      const days = await setLibraryHistoryLimit(repoId, value.days);
      if (tickets.isCurrent(mine)) show(days);
    } catch (failure) {
      if (tickets.isCurrent(mine)) setError(errorMessage(failure));
    } finally {
      onBusyChange(false);
      // A read this save overtook never clears its loading: the newest request does.
      if (tickets.isCurrent(mine)) setLoading(false);
    }
  };

  return { stored, choice, setChoice, daysText, setDaysText, error, loading, save };
}
