import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { commandError, deferred } from '@/test/fake-bridge';
import { useCommandRead, type CommandReadOptions } from './useCommandRead';

type Reply = ReturnType<typeof deferred<string>>;

/** A read whose replies the test settles by hand, one per call, with the argument each was asked with. */
function readsByHand() {
  const replies: { arg: string; reply: Reply }[] = [];
  const read = vi.fn((arg: string) => {
    const reply = deferred<string>();
    replies.push({ arg, reply });
    return reply.promise;
  });
  return {
    read,
    replies,
    answer: (index: number, value: string) => act(async () => replies[index]!.reply.resolve(value)),
  };
}

function mount(options: CommandReadOptions<string> = {}, arg = 'a') {
  const reads = readsByHand();
  const view = renderHook(
    ({ arg: current, options: rule }) => useCommandRead(() => reads.read(current), [current], rule),
    { initialProps: { arg, options } },
  );
  return { ...reads, view, now: () => view.result.current };
}

describe('useCommandRead', () => {
  it('reads on mount, loading until the reply, then keeps it as data', async () => {
    const { now, answer, read } = mount();
    expect(now()).toMatchObject({ data: null, loading: true, error: null });
    await answer(0, 'first');
    expect(now()).toMatchObject({ data: 'first', loading: false, error: null });
    expect(read).toHaveBeenCalledTimes(1);
  });

  it('words a failure and clears the data, or keeps the last data, or what the view makes of it', async () => {
    const cases = [
      [false, null],
      [true, 'first'],
      [(shown: string | null) => `${shown} emptied`, 'first emptied'],
    ] as const;
    for (const [keepOnFailure, left] of cases) {
      const { now, answer, replies } = mount({ keepOnFailure });
      await answer(0, 'first');
      act(() => void now().reload());
      expect(now()).toMatchObject({ data: 'first', loading: true, error: null });
      await act(async () => replies[1]!.reply.reject(commandError('networkError', 'down')));
      expect(now().error).toMatch(/./);
      expect(now().loading).toBe(false);
      expect(now().data).toBe(left);
    }
  });

  it('clears a failure when the next read starts, or keeps it until that read settles where asked', async () => {
    for (const keepErrorWhileReading of [false, true]) {
      const { now, answer, replies } = mount({ keepErrorWhileReading });
      await act(async () => replies[0]!.reply.reject('refused'));
      act(() => void now().reload());
      expect(now().error).toBe(keepErrorWhileReading ? 'refused' : null);
      await answer(1, 'back');
      expect(now()).toMatchObject({ data: 'back', error: null });
    }
  });

  it('lets only the newest read write, whether new arguments or a reload overtook it', async () => {
    const { now, view, answer, replies } = mount();
    view.rerender({ arg: 'b', options: {} });
    act(() => void now().reload());
    expect(replies.map((entry) => entry.arg)).toEqual(['a', 'b', 'b']);
    await answer(2, 'newest');
    await answer(0, 'for a');
    await answer(1, 'older b');
    expect(now()).toMatchObject({ data: 'newest', loading: false });
  });

  it('reloads with the newest arguments, and its promise settles with the read, also on failure', async () => {
    const { now, view, answer, replies } = mount();
    await answer(0, 'a data');
    view.rerender({ arg: 'b', options: {} });
    await answer(1, 'b data');
    let settled = false;
    act(
      () =>
        void now()
          .reload()
          .then(() => (settled = true)),
    );
    expect(replies[2]!.arg).toBe('b');
    await act(async () => replies[2]!.reply.reject(new Error('gone')));
    expect(settled).toBe(true);
  });

  it('drops replies once the view is gone, and reads nothing on a later reload', async () => {
    const onData = vi.fn();
    const { now, view, replies, read } = mount({ onData });
    const { reload } = now();
    view.unmount();
    await act(async () => replies[0]!.reply.resolve('late'));
    await act(() => reload());
    expect(onData).not.toHaveBeenCalled();
    expect(read).toHaveBeenCalledTimes(1);
  });

  it('reads nothing while switched off, and switching off clears the data and drops a read under way', async () => {
    const { now, view, answer, read } = mount({ enabled: false });
    expect(now()).toMatchObject({ data: null, loading: false });
    await act(() => now().reload());
    expect(read).not.toHaveBeenCalled();

    view.rerender({ arg: 'a', options: { enabled: true } });
    await answer(0, 'on');
    expect(now().data).toBe('on');
    act(() => void now().reload());
    view.rerender({ arg: 'a', options: { enabled: false } });
    expect(now()).toMatchObject({ data: null, loading: false });
    await answer(1, 'after off');
    expect(now().data).toBeNull();
  });

  it('merges each reply onto the data shown, where asked', async () => {
    const merge = (shown: string | null, reply: string) => (shown === null ? reply : `${shown}+${reply}`);
    const { now, answer } = mount({ merge });
    await answer(0, 'one');
    act(() => void now().reload());
    await answer(1, 'two');
    expect(now().data).toBe('one+two');
  });

  it('keeps the former data while new arguments are read, or shows nothing of it where asked', async () => {
    for (const blankOnChange of [false, true]) {
      const { now, view, answer } = mount({ blankOnChange });
      await answer(0, 'for a');
      const seen: (string | null)[] = [];
      view.rerender({ arg: 'b', options: { blankOnChange } });
      seen.push(now().data);
      expect(now().loading).toBe(true);
      await answer(1, 'for b');
      seen.push(now().data);
      expect(seen).toEqual(blankOnChange ? [null, 'for b'] : ['for a', 'for b']);
    }
  });

  it('tells the newest reply or failure alone to its listeners', async () => {
    const onData = vi.fn();
    const onError = vi.fn();
    const { now, view, replies, answer } = mount({ onData, onError });
    view.rerender({ arg: 'b', options: { onData, onError } });
    await act(async () => replies[0]!.reply.reject(new Error('old')));
    await answer(1, 'for b');
    expect(onData.mock.calls).toEqual([['for b']]);
    act(() => void now().reload());
    await act(async () => replies[2]!.reply.reject('refused'));
    expect(onError.mock.calls).toEqual([['refused']]);
    expect(onError).toHaveBeenCalledTimes(1);
  });
  it("lands a change's answer as the data under the reads' ticket, and ends the loading it overtook", async () => {
    const onData = vi.fn();
    const { now, answer } = mount({ onData });
    const change = deferred<string>();
    act(() => void now().write(() => change.promise));
    expect(now().loading).toBe(true);
    await answer(0, 'overtaken');
    await act(async () => change.resolve('changed'));
    expect(now()).toMatchObject({ data: 'changed', loading: false, error: null });
    expect(onData.mock.calls).toEqual([['changed']]);
  });

  it("shows a change's failure and keeps the data, but drops a change that a newer read overtook", async () => {
    const { now, answer } = mount();
    await answer(0, 'first');
    const failing = deferred<string>();
    act(() => void now().write(() => failing.promise));
    await act(async () => failing.reject('refused'));
    expect(now()).toMatchObject({ data: 'first', loading: false, error: 'refused' });

    const overtaken = deferred<string>();
    act(() => void now().write(() => overtaken.promise));
    expect(now().error).toBeNull();
    act(() => void now().reload());
    await answer(1, 'newest');
    await act(async () => overtaken.resolve('late change'));
    expect(now()).toMatchObject({ data: 'newest', loading: false });
  });

  it("puts the view's own failure on the line, standing through the reply of a read begun before it", async () => {
    const { now, answer } = mount();
    await answer(0, 'first');
    act(() => void now().reload());
    act(() => now().showError('refused'));
    await answer(1, 'second');
    expect(now()).toMatchObject({ data: 'second', loading: false, error: 'refused' });
    // The next read to start clears it, and so does the view.
    act(() => void now().reload());
    expect(now().error).toBeNull();
    await answer(2, 'third');
    act(() => now().showError('refused again'));
    act(() => now().showError(null));
    expect(now().error).toBeNull();
  });

  it("shows an overtaken change's failure where asked, standing through the newer read", async () => {
    const { now, answer } = mount();
    await answer(0, 'first');
    const [failing, succeeding] = [deferred<string>(), deferred<string>()];
    act(() => void now().write(() => failing.promise, { showOvertakenFailure: true }));
    act(() => void now().reload());
    await act(async () => failing.reject('refused'));
    expect(now()).toMatchObject({ data: 'first', loading: true, error: 'refused' });
    await answer(1, 'newer');
    expect(now()).toMatchObject({ data: 'newer', loading: false, error: 'refused' });

    // Its answer is still dropped once overtaken.
    act(() => void now().write(() => succeeding.promise, { showOvertakenFailure: true }));
    act(() => void now().reload());
    await answer(2, 'newest');
    await act(async () => succeeding.resolve('late change'));
    expect(now()).toMatchObject({ data: 'newest', error: null });
  });

  it('reads again when a change overtook a read under way and failed, its failure standing', async () => {
    const { now, view, answer, replies } = mount();
    await answer(0, 'for a');
    view.rerender({ arg: 'b', options: {} });
    const failing = deferred<string>();
    act(() => void now().write(() => failing.promise));
    await act(async () => failing.reject('refused'));
    expect(replies.map((entry) => entry.arg)).toEqual(['a', 'b', 'b']);
    expect(now()).toMatchObject({ data: 'for a', loading: true, error: 'refused' });
    await answer(2, 'for b');
    expect(now()).toMatchObject({ data: 'for b', loading: false, error: 'refused' });
  });

  it('tells a change whether its answer landed', async () => {
    const { now, answer } = mount();
    await answer(0, 'first');
    const landed: boolean[] = [];
    for (const settle of [(d: Reply) => d.resolve('changed'), (d: Reply) => d.reject('refused')]) {
      const change = deferred<string>();
      let told: Promise<boolean> = Promise.resolve(false);
      act(() => void (told = now().write(() => change.promise)));
      await act(async () => settle(change));
      landed.push(await told);
    }
    const overtaken = deferred<string>();
    let told: Promise<boolean> = Promise.resolve(true);
    act(() => void (told = now().write(() => overtaken.promise)));
    act(() => void now().reload());
    await act(async () => overtaken.resolve('late'));
    landed.push(await told);
    expect(landed).toEqual([true, false, false]);
  });

  it('shows the parts a read sends before its reply, until a newer read overtakes it', async () => {
    const sent: ((partial: string) => boolean)[] = [];
    const finish = deferred<string>();
    const view = renderHook(() =>
      useCommandRead(async (show) => {
        sent.push(show);
        show('part');
        return finish.promise;
      }, []),
    );
    expect(view.result.current).toMatchObject({ data: 'part', loading: true });
    act(() => void view.result.current.reload());
    let shownLate = true;
    act(() => void (shownLate = sent[0]!('late part')));
    expect(shownLate).toBe(false);
    expect(view.result.current.data).toBe('part');
    await act(async () => finish.resolve('whole'));
    expect(view.result.current).toMatchObject({ data: 'whole', loading: false });
  });

  it('runs a read given to reload once, with its own rules, under the same ticket', async () => {
    const { now, answer, read } = mount();
    await answer(0, 'page 1');
    const more = deferred<string>();
    const append = (shown: string | null, reply: string) => `${shown}, ${reply}`;
    act(() => void now().reload({ read: () => more.promise, merge: append, keepOnFailure: true }));
    expect(now().loading).toBe(true);
    await act(async () => more.resolve('page 2'));
    expect(now().data).toBe('page 1, page 2');

    const failing = deferred<string>();
    act(() => void now().reload({ read: () => failing.promise, merge: append, keepOnFailure: true }));
    await act(async () => failing.reject('down'));
    expect(now()).toMatchObject({ data: 'page 1, page 2', error: 'down' });

    // The usual read and its rules are back for the next reload.
    act(() => void now().reload());
    await answer(1, 'page 1 again');
    expect(now().data).toBe('page 1 again');
    expect(read).toHaveBeenCalledTimes(2);
  });
});
