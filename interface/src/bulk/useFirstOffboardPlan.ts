import { useEffect, useRef } from 'react';
import { errorMessage } from '@/ipc/errors';
import { planOffboarding } from './commands';
import type { BulkPlan } from './types';

/** The inventory plan, asked for once per wizard; a reply after the wizard closed is dropped. */
export function useFirstOffboardPlan(
  email: string,
  label: string,
  onArrived: (plan: BulkPlan) => void,
  onFailed: (message: string) => void,
) {
  const handlers = useRef({ onArrived, onFailed });
  handlers.current = { onArrived, onFailed };
  useEffect(() => {
    let open = true;
    planOffboarding(email, label, null, false).then(
      (plan) => {
        if (open) handlers.current.onArrived(plan);
      },
      (failure: unknown) => {
        if (open) handlers.current.onFailed(errorMessage(failure));
      },
    );
    return () => {
      open = false;
    };
  }, []);
}
