import { describe, expect, it } from 'vitest';
import { offboardTransition, type OffboardEvent, type OffboardStep } from './offboard-steps';
import { onboardTransition, toggleGroup, type OnboardEvent, type OnboardStep } from './onboard-steps';
import type { BulkPlan, BulkRunResult } from './types';

const planOwning = (owned: number): BulkPlan => ({
  kind: 'offboarding',
  targetEmail: 'ann@x.test',
  targetLabel: 'Ann',
  steps: [{ kind: 'deactivate' }],
  warnings: [],
  groupLibraries: [],
  ownedLibraries: Array.from({ length: owned }, (_, index) => ({ repoId: `r${index}`, name: `L${index}` })),
});
const initial = planOwning(0);
const owning = planOwning(2);
const replanned = planOwning(2);
const result: BulkRunResult = { runId: 7, status: 'completed', steps: [] };

describe('the offboarding transitions', () => {
  it.each<[string, OffboardStep, OffboardEvent, BulkPlan | null, OffboardStep]>([
    ['plan arrives', { name: 'planning' }, { type: 'planArrived' }, null, { name: 'inventory' }],
    ['plan fails', { name: 'planning' }, { type: 'planFailed' }, null, { name: 'planFailed' }],
    ['back from the failure', { name: 'planFailed' }, { type: 'back' }, null, { name: 'closed' }],
    [
      'next without owned libraries',
      { name: 'inventory' },
      { type: 'next' },
      initial,
      { name: 'review', plan: initial },
    ],
    ['next with owned libraries', { name: 'inventory' }, { type: 'next' }, owning, { name: 'owner' }],
    ['back from the inventory', { name: 'inventory' }, { type: 'back' }, initial, { name: 'closed' }],
    [
      're-planned',
      { name: 'owner' },
      { type: 'replanned', plan: replanned },
      owning,
      { name: 'review', plan: replanned },
    ],
    ['back from the owner', { name: 'owner' }, { type: 'back' }, owning, { name: 'inventory' }],
    [
      'next from the review',
      { name: 'review', plan: replanned },
      { type: 'next' },
      owning,
      { name: 'confirm', plan: replanned },
    ],
    [
      'back from the review, owner asked',
      { name: 'review', plan: replanned },
      { type: 'back' },
      owning,
      { name: 'owner' },
    ],
    [
      'back from the review, owner skipped',
      { name: 'review', plan: initial },
      { type: 'back' },
      initial,
      { name: 'inventory' },
    ],
    [
      'execute',
      { name: 'confirm', plan: replanned },
      { type: 'execute' },
      owning,
      { name: 'executing', plan: replanned },
    ],
    [
      'back from the confirmation',
      { name: 'confirm', plan: replanned },
      { type: 'back' },
      owning,
      { name: 'review', plan: replanned },
    ],
    [
      'run returns',
      { name: 'executing', plan: replanned },
      { type: 'runReturned', result },
      owning,
      { name: 'result', result },
    ],
    [
      'run fails',
      { name: 'executing', plan: replanned },
      { type: 'runFailed' },
      owning,
      { name: 'confirm', plan: replanned },
    ],
    ['close the result', { name: 'result', result }, { type: 'close' }, owning, { name: 'closed' }],
  ])('%s', (_case, from, event, initialPlan, to) => {
    const next = offboardTransition(from, event, initialPlan);
    expect(next).toEqual(to);
    if ('plan' in to) expect((next as { plan: BulkPlan }).plan).toBe((to as { plan: BulkPlan }).plan);
  });

  it.each<[OffboardStep, OffboardEvent]>([
    [{ name: 'executing', plan: initial }, { type: 'back' }],
    [{ name: 'confirm', plan: initial }, { type: 'next' }],
    [{ name: 'result', result }, { type: 'back' }],
    [{ name: 'inventory' }, { type: 'execute' }],
  ])('stays at %j on %j', (from, event) => {
    expect(offboardTransition(from, event, owning)).toBe(from);
  });
});

describe('the onboarding transitions', () => {
  const plan = { ...initial, kind: 'onboarding' as const };
  it.each<[string, OnboardStep, OnboardEvent, boolean, OnboardStep]>([
    ['next with an account', { name: 'account' }, { type: 'next' }, true, { name: 'groups' }],
    ['next without one', { name: 'account' }, { type: 'next' }, false, { name: 'account' }],
    ['back from the account', { name: 'account' }, { type: 'back' }, false, { name: 'closed' }],
    ['planned', { name: 'groups' }, { type: 'planned', plan }, true, { name: 'preview', plan }],
    ['back from the groups', { name: 'groups' }, { type: 'back' }, true, { name: 'account' }],
    ['confirm', { name: 'preview', plan }, { type: 'execute' }, true, { name: 'executing', plan }],
    ['cancel', { name: 'preview', plan }, { type: 'back' }, true, { name: 'groups' }],
    ['run returns', { name: 'executing', plan }, { type: 'runReturned', result }, true, { name: 'result', result }],
    ['run fails', { name: 'executing', plan }, { type: 'runFailed' }, true, { name: 'preview', plan }],
    ['close the result', { name: 'result', result }, { type: 'close' }, true, { name: 'closed' }],
    ['no leaving a run', { name: 'executing', plan }, { type: 'back' }, true, { name: 'executing', plan }],
  ])('%s', (_case, from, event, accountChosen, to) => {
    expect(onboardTransition(from, event, accountChosen)).toEqual(to);
  });

  it('keeps the chosen groups in the order chosen; a group chosen again goes last', () => {
    const group = (id: number, name: string) => ({ id, name, owner: '', ownerName: '', createdAt: null });
    let chosen: ReadonlyMap<number, string> = new Map();
    for (const [id, name] of [
      [3, 'C'],
      [1, 'A'],
      [2, 'B'],
      [3, 'C'],
      [3, 'C'],
    ] as const) {
      chosen = toggleGroup(chosen, group(id, name));
    }
    expect([...chosen]).toEqual([
      [1, 'A'],
      [2, 'B'],
      [3, 'C'],
    ]);
    expect(toggleGroup(new Map([[1, 'A']]), group(1, 'A')).size).toBe(0);
  });
});
