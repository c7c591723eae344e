import { useRef, useState } from 'react';

/**
 * A wizard's current step and its error line. Events go through the wizard's transition table; any
 * change of step clears the error line, and reaching "closed" closes the wizard. The step is also kept
 * in a ref, so an event that arrives after an await moves on from where the wizard is now.
 */
export function useWizardSteps<S extends { name: string }, E>(
  initial: S,
  transition: (step: S, event: E) => S,
  onClose: () => void,
) {
  const [step, setStep] = useState(initial);
  const [error, setError] = useState<string | null>(null);
  const current = useRef(initial);
  const latest = useRef({ transition, onClose });
  latest.current = { transition, onClose };

  /** Moves on by the event; an error line given with it is shown on the step reached. */
  const dispatch = (event: E, errorLine: string | null = null) => {
    const next = latest.current.transition(current.current, event);
    if (next !== current.current) {
      current.current = next;
      setStep(next);
      setError(null);
    }
    if (errorLine !== null) setError(errorLine);
    if (next.name === 'closed') latest.current.onClose();
  };

  return { step, error, setError, dispatch };
}
