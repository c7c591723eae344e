import { useRef, useState } from 'react';
import { errorMessage } from '@/ipc/errors';
import { useCommandRead } from '@/ipc/useCommandRead';
import { listBulkRuns, listBulkRunSteps } from './commands';
import type { BulkStepRow } from './types';

export const BULK_LOG_PAGE_SIZE = 10;

/** One run's steps as the log holds them: on their way, read, or refused. */
export type RunStepsEntry = 'loading' | BulkStepRow[] | { error: string };

/**
 * The run log's pages and the steps of the runs opened in it. Steps are read once per run while the
 * log lives: closing and opening a run again shows what was read, a failure included.
 */
export function useBulkRunLog() {
  const [page, setPage] = useState(1);
  // A failed page keeps the runs of the page before it under its message.
  const { data, loading, error } = useCommandRead(() => listBulkRuns(page, BULK_LOG_PAGE_SIZE), [page], {
    keepOnFailure: true,
  });
  const [expanded, setExpanded] = useState<ReadonlySet<number>>(new Set());
  const [steps, setSteps] = useState<ReadonlyMap<number, RunStepsEntry>>(new Map());
  // Steps are a cache of one read per run, each read once and never overtaken, so they keep their own
  // requests. Read at once, not at the next render, so a quick second click cannot ask twice.
  const requested = useRef(new Set<number>());

  const storeSteps = (runId: number, entry: RunStepsEntry) => setSteps((current) => new Map(current).set(runId, entry));

  const toggle = (runId: number) => {
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(runId)) next.add(runId);
      return next;
    });
    if (requested.current.has(runId)) return;
    requested.current.add(runId);
    storeSteps(runId, 'loading');
    listBulkRunSteps(runId).then(
      (rows) => storeSteps(runId, rows),
      (failure: unknown) => storeSteps(runId, { error: errorMessage(failure) }),
    );
  };

  const totalCount = data?.totalCount ?? 0;
  return {
    page,
    pages: Math.max(1, Math.ceil(totalCount / BULK_LOG_PAGE_SIZE)),
    runs: data?.runs ?? [],
    loading,
    error,
    expanded,
    steps,
    toggle,
    previous: () => setPage((current) => Math.max(1, current - 1)),
    next: () => setPage((current) => current + 1),
  };
}
