import { useCallback, useState } from 'react';
import { markFocus, returnFocus } from '@/lib/focus-return';
import { errorMessage } from './errors';

export interface CommandRun {
  /** True while a job runs. */
  busy: boolean;
  /** The last job's refusal, as the text to show; null once a new job starts. */
  error: string | null;
  /**
   * `returnTo`: where the focus goes once the control that started the job is gone and the row in
   * its row's place holds no control to take it (by default the page's heading).
   */
  run: (job: () => Promise<unknown>, returnTo?: () => Element | null | undefined) => Promise<void>;
  /** Forgets the last refusal, when the view it was shown in is left. */
  clearError: () => void;
}

/** One panel's command at a time: busy while it runs, and its refusal kept as text instead of thrown. */
export function useCommandRun(): CommandRun {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const run = useCallback(async (job: () => Promise<unknown>, returnTo?: () => Element | null | undefined) => {
    // The button that started the job is disabled while it runs, which drops its focus; it gets it back.
    const started = markFocus();
    setBusy(true);
    setError(null);
    try {
      await job();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
      returnFocus(started, returnTo);
    }
  }, []);
  const clearError = useCallback(() => setError(null), []);
  return { busy, error, run, clearError };
}
