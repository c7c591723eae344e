/** A stored word's text and colour; a word the table does not know is shown as it is. */
export interface ShownWord {
  key: string | null;
  text: string;
  className: string;
}

interface Word {
  key: string;
  className: string;
}

const runKinds: Readonly<Record<string, Word>> = {
  offboarding: { key: 'bulk.kindOffboarding', className: '' },
  onboarding: { key: 'bulk.kindOnboarding', className: '' },
};

const runStatuses: Readonly<Record<string, Word>> = {
  running: { key: 'bulk.statusRunning', className: 'text-muted-foreground' },
  completed: { key: 'bulk.statusCompleted', className: 'text-status-active' },
  completedWithFailures: { key: 'bulk.statusCompletedWithFailures', className: 'text-status-error' },
  interrupted: { key: 'bulk.statusInterrupted', className: 'text-status-error' },
};

const stepStatuses: Readonly<Record<string, Word>> = {
  done: { key: 'bulk.stepDone', className: 'text-status-active' },
  failed: { key: 'bulk.stepFailed', className: 'text-status-error' },
  pending: { key: 'bulk.stepPending', className: 'text-muted-foreground' },
};

function shown(table: Readonly<Record<string, Word>>, value: string, unknownClass: string): ShownWord {
  const word = Object.hasOwn(table, value) ? table[value] : undefined;
  return word
    ? { key: word.key, text: value, className: word.className }
    : { key: null, text: value, className: unknownClass };
}

export const runKindWord = (kind: string) => shown(runKinds, kind, '');
export const runStatusWord = (status: string) => shown(runStatuses, status, '');
export const stepStatusWord = (status: string) => shown(stepStatuses, status, 'text-muted-foreground');
