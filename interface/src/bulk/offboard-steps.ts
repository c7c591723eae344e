import type { BulkPlan, BulkRunResult } from './types';

export type OffboardStep =
  | { name: 'planning' }
  | { name: 'planFailed' }
  | { name: 'inventory' }
  | { name: 'owner' }
  | { name: 'review'; plan: BulkPlan }
  | { name: 'confirm'; plan: BulkPlan }
  | { name: 'executing'; plan: BulkPlan }
  | { name: 'result'; result: BulkRunResult }
  | { name: 'closed' };

export type OffboardEvent =
  | { type: 'planArrived' }
  | { type: 'planFailed' }
  | { type: 'next' }
  | { type: 'back' }
  | { type: 'replanned'; plan: BulkPlan }
  | { type: 'execute' }
  | { type: 'runReturned'; result: BulkRunResult }
  | { type: 'runFailed' }
  | { type: 'close' };

const ownsLibraries = (plan: BulkPlan) => plan.ownedLibraries.length > 0;

/**
 * Where the offboarding goes on an event. The owner step is passed over when the first plan lists no
 * owned library, both ways. An event the step does not answer leaves it where it is; a failed re-plan
 * is not an event, since the owner step stays with its error line.
 */
export function offboardTransition(
  step: OffboardStep,
  event: OffboardEvent,
  initialPlan: BulkPlan | null,
): OffboardStep {
  switch (step.name) {
    case 'planning':
      if (event.type === 'planArrived') return { name: 'inventory' };
      if (event.type === 'planFailed') return { name: 'planFailed' };
      return step;
    case 'planFailed':
      return event.type === 'back' ? { name: 'closed' } : step;
    case 'inventory':
      if (event.type === 'back') return { name: 'closed' };
      if (event.type === 'next' && initialPlan !== null) {
        return ownsLibraries(initialPlan) ? { name: 'owner' } : { name: 'review', plan: initialPlan };
      }
      return step;
    case 'owner':
      if (event.type === 'back') return { name: 'inventory' };
      if (event.type === 'replanned') return { name: 'review', plan: event.plan };
      return step;
    case 'review':
      if (event.type === 'next') return { name: 'confirm', plan: step.plan };
      if (event.type === 'back') {
        return initialPlan !== null && ownsLibraries(initialPlan) ? { name: 'owner' } : { name: 'inventory' };
      }
      return step;
    case 'confirm':
      if (event.type === 'execute') return { name: 'executing', plan: step.plan };
      if (event.type === 'back') return { name: 'review', plan: step.plan };
      return step;
    case 'executing':
      if (event.type === 'runReturned') return { name: 'result', result: event.result };
      if (event.type === 'runFailed') return { name: 'confirm', plan: step.plan };
      return step;
    case 'result':
      return event.type === 'close' ? { name: 'closed' } : step;
    case 'closed':
      return step;
  }
}
