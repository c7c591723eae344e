import type { TextRef } from '@/lib/permission-label';
import type { BulkStep, BulkStepKind } from './types';

/** The order in which a plan's steps are reviewed, with the heading of each kind. */
export const BULK_STEP_SECTIONS: ReadonlyArray<{ kind: BulkStepKind; sectionKey: string }> = [
  { kind: 'removeFromGroup', sectionKey: 'bulk.sectionRemoveFromGroup' },
  { kind: 'revokeShare', sectionKey: 'bulk.sectionRevokeShare' },
  { kind: 'transferLibrary', sectionKey: 'bulk.sectionTransferLibrary' },
  { kind: 'revokeLink', sectionKey: 'bulk.sectionRevokeLink' },
  { kind: 'deactivate', sectionKey: 'bulk.sectionDeactivate' },
  { kind: 'addToGroup', sectionKey: 'bulk.sectionAddToGroup' },
];

/** The one-line text of a step. */
export function bulkStepLabel(step: BulkStep): TextRef {
  switch (step.kind) {
    case 'removeFromGroup':
      return { key: 'bulk.stepRemoveFromGroup', values: { group: step.groupName } };
    case 'revokeShare':
      return { key: 'bulk.stepRevokeShare', values: { repo: step.repoName } };
    case 'transferLibrary':
      return { key: 'bulk.stepTransferLibrary', values: { repo: step.repoName, owner: step.newOwner } };
    case 'revokeLink':
      // A link the server listed without a name is still known by its token.
      return { key: 'bulk.stepRevokeLink', values: { name: step.name !== '' ? step.name : step.token } };
    case 'deactivate':
      return { key: 'bulk.stepDeactivate' };
    case 'addToGroup':
      return { key: 'bulk.stepAddToGroup', values: { group: step.groupName } };
  }
}

export interface StepSection {
  kind: BulkStepKind;
  sectionKey: string;
  steps: BulkStep[];
}

/** The steps under their sections, in section order; empty sections and unknown kinds are left out. */
export function groupStepsBySection(steps: readonly BulkStep[]): StepSection[] {
  return BULK_STEP_SECTIONS.map(({ kind, sectionKey }) => ({
    kind,
    sectionKey,
    steps: steps.filter((step) => step.kind === kind),
  })).filter((section) => section.steps.length > 0);
}
