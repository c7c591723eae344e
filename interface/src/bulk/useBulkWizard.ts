import { useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import type { BulkPlan, BulkRunResult } from './types';
import { useBulkRun } from './useBulkRun';
import { useWizardSteps } from './useWizardSteps';

/** The events of a run that both wizards' transition tables take alike. */
export type BulkRunEvent = { type: 'execute' } | { type: 'runReturned'; result: BulkRunResult } | { type: 'runFailed' };

/**
 * The way of a bulk wizard from its plan to its result: a plan asked for (busy meanwhile, a refusal
 * shown on the step), the reviewed plan executed with its progress, and the run's outcome as a step.
 */
export function useBulkWizard<S extends { name: string }, E>(
  initial: S,
  transition: (step: S, event: E | BulkRunEvent) => S,
  onClose: () => void,
) {
  const { step, error, setError, dispatch } = useWizardSteps<S, E | BulkRunEvent>(initial, transition, onClose);
  const run = useBulkRun();
  const [planning, setPlanning] = useState(false);

  /** Asks for a plan; its arrival is the event `arrived` makes of it. */
  const plan = async (request: () => Promise<BulkPlan>, arrived: (plan: BulkPlan) => E) => {
    setPlanning(true);
    setError(null);
    try {
      dispatch(arrived(await request()));
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setPlanning(false);
    }
  };

  const execute = (reviewed: BulkPlan, successToast: string) => {
    dispatch({ type: 'execute' });
    void run.execute(reviewed, {
      successToast,
      onReturned: (result) => dispatch({ type: 'runReturned', result }),
      onFailed: (message) => dispatch({ type: 'runFailed' }, message),
    });
  };

  return { step, error, dispatch, busy: planning || run.busy, progress: run.progress, plan, execute };
}
