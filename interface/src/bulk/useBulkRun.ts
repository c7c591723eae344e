import { useRef, useState } from 'react';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { applyProgress, initialProgress, type ProgressState } from '@/ipc/progress';
import { executeBulkPlan } from './commands';
import type { BulkPlan, BulkRunResult } from './types';

export interface RunHandlers {
  /** The toast raised when every step succeeded. */
  successToast: string;
  onReturned: (result: BulkRunResult) => void;
  onFailed: (message: string) => void;
}

/**
 * Executes a reviewed plan, following its progress. One run at a time: a second Execute while one is
 * under way (a quick double click comes before the buttons are disabled) starts nothing.
 */
export function useBulkRun() {
  const [progress, setProgress] = useState<ProgressState>(initialProgress);
  const [busy, setBusy] = useState(false);
  const running = useRef(false);

  const execute = async (plan: BulkPlan, handlers: RunHandlers) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setProgress(initialProgress);
    try {
      // The plan goes back exactly as its plan command returned it.
      const result = await executeBulkPlan(plan, (message) => setProgress((state) => applyProgress(state, message)));
      handlers.onReturned(result);
      if (result.steps.every((outcome) => outcome.error === null)) notify(handlers.successToast);
    } catch (failure) {
      handlers.onFailed(errorMessage(failure));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  return { progress, busy, execute };
}
