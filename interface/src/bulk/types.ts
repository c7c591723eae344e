import type { CommandError } from '@/ipc/errors';

/** One planned change; every step acts on its plan's target account. */
export type BulkStep =
  | { kind: 'removeFromGroup'; groupId: number; groupName: string }
  | { kind: 'revokeShare'; repoId: string; repoName: string }
  | { kind: 'transferLibrary'; repoId: string; repoName: string; newOwner: string; reshare: boolean }
  | { kind: 'revokeLink'; linkKind: string; token: string; name: string }
  | { kind: 'deactivate' }
  | { kind: 'addToGroup'; groupId: number; groupName: string };

export type BulkStepKind = BulkStep['kind'];

export type BulkKind = 'offboarding' | 'onboarding';

export interface PreviewLibrary {
  name: string;
  /** "r", "rw", "admin", or the server's own permission text. */
  permission: string;
}

export interface GroupLibraryPreview {
  groupId: number;
  groupName: string;
  libraries: PreviewLibrary[];
  /** The group's library list could not be read; then `libraries` is empty. */
  failed: boolean;
}

export interface LibraryRef {
  repoId: string;
  name: string;
}

/** A dry run: what would change, and where the reads behind it fell short. */
export interface BulkPlan {
  kind: BulkKind;
  targetEmail: string;
  targetLabel: string;
  steps: BulkStep[];
  /** Text keys of the bulk namespace, in the order the plan raised them. */
  warnings: string[];
  groupLibraries: GroupLibraryPreview[];
  ownedLibraries: LibraryRef[];
}

/** A group as the onboarding plan is asked for it. */
export interface GroupPick {
  groupId: number;
  groupName: string;
}

export interface BulkStepOutcome {
  step: BulkStep;
  error: CommandError | null;
}

export interface BulkRunResult {
  runId: number;
  status: string;
  steps: BulkStepOutcome[];
}

/** A recorded run; kind and status come as stored, so they may hold other words. */
export interface BulkRunRow {
  id: number;
  kind: string;
  targetEmail: string;
  targetLabel: string;
  startedAt: string;
  finishedAt: string | null;
  status: string;
  stepTotal: number;
  stepFailed: number;
}

export interface BulkRunsPage {
  runs: BulkRunRow[];
  totalCount: number;
}

export interface BulkStepRow {
  seq: number;
  /** Null when the stored step no longer reads; `kind` still names it. */
  step: BulkStep | null;
  kind: string;
  status: string;
  error: CommandError | null;
}
