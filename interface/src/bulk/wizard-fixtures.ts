// Test support for the wizard suites: accounts, plans and results as the commands return them.
import { userOf } from '@/test/accounts';
import type { UserDto } from '@/users/types';
import type { BulkPlan, BulkRunResult, BulkStep } from './types';

export const accountOf = (email: string, name: string, contactEmail = ''): UserDto =>
  userOf(email, { name, contactEmail });

export const planOf = (change: Partial<BulkPlan> = {}): BulkPlan => ({
  kind: 'offboarding',
  targetEmail: 'ann@x.test',
  targetLabel: 'Ann',
  steps: [{ kind: 'deactivate' }],
  warnings: [],
  groupLibraries: [],
  ownedLibraries: [],
  ...change,
});

export const resultOf = (
  runId: number,
  ...outcomes: ReadonlyArray<readonly [BulkStep, string | null]>
): BulkRunResult => ({
  runId,
  status: outcomes.some(([, code]) => code !== null) ? 'completedWithFailures' : 'completed',
  steps: outcomes.map(([step, code]) => ({
    step,
    error: code === null ? null : { code, message: `natív hiba: ${code}`, detail: null },
  })),
});
