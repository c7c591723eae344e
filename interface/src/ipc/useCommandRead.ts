import { useCallback, useEffect, useRef, useState, type DependencyList } from 'react';
import { requestTickets } from '@/lib/request-tickets';
import { errorMessage } from './errors';

export interface CommandReadOptions<T> {
  /** While false nothing is read: the data is cleared and a read under way is dropped. Default true. */
  enabled?: boolean;
  /** How a reply lands on the data shown (a later page appended, say); by default it replaces it. */
  merge?: (shown: T | null, reply: T) => T;
  /** A failed read leaves the last data on screen instead of clearing it. */
  keepOnFailure?: boolean;
  /** Data read for former arguments never shows: a read for new ones starts from nothing. */
  blankOnChange?: boolean;
  /** A failure stays on screen while the next read runs, until its reply replaces it. */
  keepErrorWhileReading?: boolean;
  /** Told of each reply that lands (as it came, before any merge). */
  onData?: (reply: T) => void;
  /** Told of each failure that lands, worded. */
  onError?: (message: string) => void;
}

/**
 * A read: it may show parts of its reply before it has finished (counts arriving one by one, say);
 * `show` answers false once the read is overtaken, so that it can stop asking.
 */
export type ReadJob<T> = (show: (partial: T) => boolean) => Promise<T>;

/** A read run once in place of the usual one, with rules of its own (the next page, appended, say). */
export interface OnceRead<T> {
  read: () => Promise<T>;
  merge?: (shown: T | null, reply: T) => T;
  keepOnFailure?: boolean;
}

export interface CommandRead<T> {
  /** What the newest reply brought (merged, where the caller merges); null before it, or cleared. */
  data: T | null;
  /** True while the newest read runs. */
  loading: boolean;
  /** The newest read's failure as the text to show; null once a new read starts. */
  error: string | null;
  /**
   * Reads again with the newest arguments, or runs `once` in place of the usual read, under the same
   * ticket; settles when that read has, and never rejects.
   */
  reload: (once?: OnceRead<T>) => Promise<void>;
  /**
   * Runs a change whose answer is the new data, under the reads' ticket: it lands (told to `onData`
   * like a reply) or shows its failure only while no newer read or change has started; a failure
   * keeps the data. Settles when the change has, never rejects, and tells whether its answer landed.
   */
  write: (change: () => Promise<T>) => Promise<boolean>;
  /**
   * Puts a failure of the view's own (a change's refusal, say) on the read's line, or clears the line;
   * the next read clears it as it clears its own.
   */
  showError: (message: string | null) => void;
}

interface Shown<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
  /** The arguments the data was read for. */
  deps: DependencyList;
}

const sameDeps = (a: DependencyList, b: DependencyList) =>
  a.length === b.length && a.every((value, index) => Object.is(value, b[index]));

/**
 * One read's reply kept as data, with its loading and its failure as text. It reads on mount and again
 * whenever `deps` change, and on `reload`. Only the newest read may write: a reply that a newer read,
 * a switch-off or leaving the view has overtaken is dropped.
 */
export function useCommandRead<T>(
  read: ReadJob<T>,
  deps: DependencyList,
  options: CommandReadOptions<T> = {},
): CommandRead<T> {
  const enabled = options.enabled ?? true;
  const [shown, setShown] = useState<Shown<T>>({ data: null, loading: enabled, error: null, deps });
  const [tickets] = useState(requestTickets);
  const newest = useRef({ read, options });
  newest.current = { read, options };
  const alive = useRef(false);

  const start = useCallback(
    async (startedDeps: DependencyList | null, once?: OnceRead<T>) => {
      const ticket = tickets.take();
      const rule = once ? { ...newest.current.options, ...once } : newest.current.options;
      const job: ReadJob<T> = once ? once.read : newest.current.read;
      const show = (partial: T) => {
        if (!tickets.isCurrent(ticket)) return false;
        setShown((before) => ({ ...before, data: partial }));
        return true;
      };
      setShown((before) => ({
        data: startedDeps !== null && rule.blankOnChange ? null : before.data,
        loading: true,
        error: rule.keepErrorWhileReading ? before.error : null,
        deps: startedDeps ?? before.deps,
      }));
      let reply: T;
      try {
        reply = await job(show);
      } catch (failure) {
        if (!tickets.isCurrent(ticket)) return;
        const message = errorMessage(failure);
        setShown((before) => ({
          ...before,
          data: rule.keepOnFailure ? before.data : null,
          loading: false,
          error: message,
        }));
        newest.current.options.onError?.(message);
        return;
      }
      if (!tickets.isCurrent(ticket)) return;
      setShown((before) => ({
        ...before,
        data: rule.merge ? rule.merge(before.data, reply) : reply,
        loading: false,
        error: null,
      }));
      newest.current.options.onData?.(reply);
    },
    [tickets],
  );

  const write = useCallback(
    async (change: () => Promise<T>) => {
      const ticket = tickets.take();
      setShown((before) => ({ ...before, error: null }));
      try {
        const answer = await change();
        if (!tickets.isCurrent(ticket)) return false;
        setShown((before) => ({ ...before, data: answer, loading: false, error: null }));
        newest.current.options.onData?.(answer);
        return true;
      } catch (failure) {
        if (!tickets.isCurrent(ticket)) return false;
        const message = errorMessage(failure);
        setShown((before) => ({ ...before, loading: false, error: message }));
        newest.current.options.onError?.(message);
        return false;
      }
    },
    [tickets],
  );

  const showError = useCallback((message: string | null) => {
    setShown((before) => ({ ...before, error: message }));
  }, []);

  useEffect(() => {
    alive.current = true;
    if (enabled) void start(deps);
    else {
      tickets.take();
      setShown({ data: null, loading: false, error: null, deps });
    }
    return () => {
      alive.current = false;
      tickets.take();
    };
  }, [enabled, ...deps]);

  // A reload from a view that is gone (an undo run later, say) has nothing left to show.
  const reload = useCallback(
    (once?: OnceRead<T>) =>
      alive.current && (newest.current.options.enabled ?? true) ? start(null, once) : Promise.resolve(),
    [start],
  );

  if (options.blankOnChange && !sameDeps(shown.deps, deps)) {
    return { data: null, loading: enabled, error: null, reload, write, showError };
  }
  return { data: shown.data, loading: shown.loading, error: shown.error, reload, write, showError };
}
