import type { TFunction } from 'i18next';

/** A message of a long command's progress channel. */
export type ProgressEvent =
  { event: 'phase'; data: { key: string; total: number | null } } | { event: 'advance'; data: { done: number } };

export interface ProgressState {
  phaseKey: string | null;
  total: number | null;
  done: number;
}

export const initialProgress: ProgressState = { phaseKey: null, total: null, done: 0 };

export function applyProgress(state: ProgressState, message: ProgressEvent): ProgressState {
  if (message.event === 'phase') return { phaseKey: message.data.key, total: message.data.total, done: 0 };
  return { ...state, done: message.data.done };
}

export function progressPercent({ total, done }: ProgressState): number | null {
  return total !== null && total > 0 ? Math.round((done / total) * 100) : null;
}

export interface ProgressView {
  label: string;
  percent: number | null;
  detail?: string;
}

/**
 * What a ProgressBar shows for a run: the phase's text (or the page's opening
 * label), the share done, and "done/total", or the page's so-far text while the
 * total is unknown.
 */
export function progressView(
  state: ProgressState,
  t: TFunction,
  labels: { initialKey: string; soFarKey?: string },
): ProgressView {
  const label = t(state.phaseKey ?? labels.initialKey);
  const percent = progressPercent(state);
  if (state.total !== null) return { label, percent, detail: `${state.done}/${state.total}` };
  if (labels.soFarKey) return { label, percent, detail: t(labels.soFarKey, { done: state.done }) };
  return { label, percent };
}
