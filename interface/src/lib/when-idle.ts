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
