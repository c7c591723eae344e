import { Channel, invoke } from '@/ipc/bridge';
import type { ProgressEvent } from '@/ipc/progress';
import type { BulkPlan, BulkRunResult, BulkRunsPage, BulkStepRow, GroupPick } from './types';

export const planOffboarding = (email: string, targetLabel: string, newOwner: string | null, reshare: boolean) =>
  invoke<BulkPlan>('plan_offboarding', { email, targetLabel, newOwner, reshare });

export const planOnboarding = (email: string, targetLabel: string, groups: GroupPick[]) =>
  invoke<BulkPlan>('plan_onboarding', { email, targetLabel, groups });

/** Runs the plan as given; the run's progress arrives on a channel of its own. */
export const executeBulkPlan = (plan: BulkPlan, onMessage: (message: ProgressEvent) => void) =>
  invoke<BulkRunResult>('execute_bulk_plan', { plan, onProgress: new Channel<ProgressEvent>(onMessage) });

export const listBulkRuns = (page: number, perPage: number) =>
  invoke<BulkRunsPage>('list_bulk_runs', { page, perPage });

export const listBulkRunSteps = (runId: number) => invoke<BulkStepRow[]>('list_bulk_run_steps', { runId });
