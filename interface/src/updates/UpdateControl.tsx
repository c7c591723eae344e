import { useEffect } from 'react';
import { useUpdatesStore } from './store';

/**
 * The header's update control. Each layout mounts its own, so a silent check
 * runs at start and at every switch between the connected and the other layouts.
 */
export function UpdateControl() {
  const check = useUpdatesStore((state) => state.check);
  useEffect(() => {
    void check({ silent: true });
  }, [check]);
  return null;
}
