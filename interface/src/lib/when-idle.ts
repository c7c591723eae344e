/**
 * Runs `work` once the window has nothing else to do: after the frames already asked for have been
 * painted, so that what is being shown comes first. Answers a cancel that is harmless once the work
 * has run. Where the engine has no idle callback, the work waits for the next frame and a turn after it.
 */
export function whenIdle(work: () => void): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(work);
    return () => window.cancelIdleCallback(handle);
  }
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/**
 * Runs `work` once the window is idle after `quietMs` without another call: for work that a burst of
 * changes (the keys typed into a filter) would otherwise have done again after each one. Answers a
 * cancel, which a new change gives before it asks again.
 */
export function whenSettled(work: () => void, quietMs: number): () => void {
  let cancelIdle = () => {};
  const timer = setTimeout(() => {
    cancelIdle = whenIdle(work);
  }, quietMs);
  return () => {
    clearTimeout(timer);
    cancelIdle();
  };
}
