import { useCallback, useEffect, useRef, useState, type DependencyList } from 'react';
import { requestTickets } from '@/lib/request-tickets';
import { errorMessage } from './errors';

export interface CommandReadOptions<T> {
  /** While false nothing is read: the data is cleared and a read under way is dropped. Default true. */
  enabled?: boolean;
  /** How a reply lands on the data shown (a later page appended, say); by default it replaces it. */
  merge?: (shown: T | null, reply: T) => T;
  /**
   * A failed read leaves the last data on screen instead of clearing it, or what this makes of it
   * (its rows emptied but its paging kept, say).
   */
  keepOnFailure?: boolean | ((shown: T | null) => T | null);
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
  keepOnFailure?: CommandReadOptions<T>['keepOnFailure'];
}

export interface WriteRule {
  /** The change's failure shows even when a newer read or change has started; only its answer is dropped. */
  showOvertakenFailure?: boolean;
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
   * keeps the data. A change that overtook a read still under way and did not land reads again, so
   * the data is never left from before the newest arguments. Settles when the change has, never
   * rejects, and tells whether its answer landed.
   */
  write: (change: () => Promise<T>, rule?: WriteRule) => Promise<boolean>;
  /**
   * Puts a failure of the view's own (a change's refusal, say) on the read's line, or clears the line.
   * The next read to start clears it; the reply of a read that started before it leaves it standing.
   */
  showError: (message: string | null) => void;
}

interface Shown<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
  /** The error came after the newest read or change started, so that one's reply leaves it standing. */
  errorStands: boolean;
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
  const [shown, setShown] = useState<Shown<T>>({
    data: null,
    loading: enabled,
    error: null,
    errorStands: false,
    deps,
  });
  const [tickets] = useState(requestTickets);
  const newest = useRef({ read, options });
  newest.current = { read, options };
  const alive = useRef(false);
  // A read has started and nothing has landed since: what shows may be from before its arguments.
  const readUnderWay = useRef(false);

  /** A landing reply clears the line, unless a failure was put there after that read or change began. */
  const lineAfterReply = (before: Shown<T>) => (before.errorStands ? before.error : null);
  const standError = (message: string) => setShown((before) => ({ ...before, error: message, errorStands: true }));

  const start = useCallback(
    async (startedDeps: DependencyList | null, once?: OnceRead<T>) => {
      const ticket = tickets.take();
      readUnderWay.current = true;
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
        errorStands: false,
        deps: startedDeps ?? before.deps,
      }));
      let reply: T;
      try {
        reply = await job(show);
      } catch (failure) {
        if (!tickets.isCurrent(ticket)) return;
        readUnderWay.current = false;
        const message = errorMessage(failure);
        const keep = rule.keepOnFailure;
        setShown((before) => ({
          ...before,
          data: typeof keep === 'function' ? keep(before.data) : keep ? before.data : null,
          loading: false,
          error: message,
          errorStands: false,
        }));
        newest.current.options.onError?.(message);
        return;
      }
      if (!tickets.isCurrent(ticket)) return;
      readUnderWay.current = false;
      setShown((before) => ({
        ...before,
        data: rule.merge ? rule.merge(before.data, reply) : reply,
        loading: false,
        error: lineAfterReply(before),
      }));
      newest.current.options.onData?.(reply);
    },
    [tickets],
  );

  const write = useCallback(
    async (change: () => Promise<T>, rule: WriteRule = {}) => {
      const ticket = tickets.take();
      setShown((before) => ({ ...before, error: null, errorStands: false }));
      let answer: T;
      try {
        answer = await change();
      } catch (failure) {
        const current = tickets.isCurrent(ticket);
        if (!current && !rule.showOvertakenFailure) return false;
        const message = errorMessage(failure);
        if (!current) standError(message);
        else if (readUnderWay.current) {
          // The read this change overtook never landed: read what the arguments name, under the failure.
          void start(null);
          standError(message);
        } else setShown((before) => ({ ...before, loading: false, error: message, errorStands: false }));
        newest.current.options.onError?.(message);
        return false;
      }
      if (!tickets.isCurrent(ticket)) return false;
      readUnderWay.current = false;
      setShown((before) => ({ ...before, data: answer, loading: false, error: lineAfterReply(before) }));
      newest.current.options.onData?.(answer);
      return true;
    },
    [tickets, start],
  );

  const showError = useCallback((message: string | null) => {
    if (message === null) setShown((before) => ({ ...before, error: null, errorStands: false }));
    else standError(message);
  }, []);

  useEffect(() => {
    alive.current = true;
    if (enabled) void start(deps);
    else {
      tickets.take();
      readUnderWay.current = false;
      setShown({ data: null, loading: false, error: null, errorStands: false, deps });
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
