import type { GroupDto } from '@/groups/types';
import type { BulkPlan, BulkRunResult } from './types';

export type OnboardStep =
  | { name: 'account' }
  | { name: 'groups' }
  | { name: 'preview'; plan: BulkPlan }
  | { name: 'executing'; plan: BulkPlan }
  | { name: 'result'; result: BulkRunResult }
  | { name: 'closed' };

export type OnboardEvent =
  | { type: 'next' }
  | { type: 'back' }
  | { type: 'planned'; plan: BulkPlan }
  | { type: 'execute' }
  | { type: 'runReturned'; result: BulkRunResult }
  | { type: 'runFailed' }
  | { type: 'close' };

/**
 * Where the onboarding goes on an event: on from the account only once one is chosen. An event the
 * step does not answer leaves it where it is; a failed plan keeps the groups step with its error line.
 */
export function onboardTransition(step: OnboardStep, event: OnboardEvent, accountChosen: boolean): OnboardStep {
  switch (step.name) {
    case 'account':
      if (event.type === 'back') return { name: 'closed' };
      if (event.type === 'next' && accountChosen) return { name: 'groups' };
      return step;
    case 'groups':
      if (event.type === 'back') return { name: 'account' };
      if (event.type === 'planned') return { name: 'preview', plan: event.plan };
      return step;
    case 'preview':
      if (event.type === 'execute') return { name: 'executing', plan: step.plan };
      if (event.type === 'back') return { name: 'groups' };
      return step;
    case 'executing':
      if (event.type === 'runReturned') return { name: 'result', result: event.result };
      if (event.type === 'runFailed') return { name: 'preview', plan: step.plan };
      return step;
    case 'result':
      return event.type === 'close' ? { name: 'closed' } : step;
    case 'closed':
      return step;
  }
}

/** Adds a group when it is not chosen yet, else takes it out; a group chosen again goes last. */
export function toggleGroup(chosen: ReadonlyMap<number, string>, group: GroupDto): ReadonlyMap<number, string> {
  const next = new Map(chosen);
  if (!next.delete(group.id)) next.set(group.id, group.name);
  return next;
}
