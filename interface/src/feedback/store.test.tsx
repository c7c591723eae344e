import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TOAST_LIFETIME_MS, notify, useFeedbackStore, type UndoAction } from './store';
import { TOAST_KEY, ToastViewport } from './ToastViewport';

const store = () => useFeedbackStore.getState();
const visible = () => store().toasts.map((toast) => toast.message);
const idOf = (message: string) => [...store().toasts, ...store().queue].find((toast) => toast.message === message)!.id;

function deferredUndo(undoneMessage = 'undone') {
  let settle!: { resolve: () => void; reject: (failure: unknown) => void };
  const promise = new Promise<void>((resolve, reject) => (settle = { resolve, reject }));
  const action: UndoAction = { run: vi.fn(() => promise), undoneMessage };
  return { action, ...settle };
}

beforeEach(() => {
  vi.useFakeTimers();
  store().reset();
});

// The viewport goes before the store is cleared, so that clearing it renders nothing.
afterEach(() => {
  cleanup();
  store().reset();
  vi.useRealTimers();
});

describe('the notification store', () => {
  it('shows three of a burst, expiring at 8000, 8001 and 8002 ms; the fourth waits and then lives 8000 ms', () => {
    ['a', 'b', 'c', 'd'].forEach((message) => notify(message));
    expect(visible()).toEqual(['a', 'b', 'c']);
    expect(store().queue.map((toast) => toast.message)).toEqual(['d']);

    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1);
    expect(visible()).toEqual(['a', 'b', 'c']);
    vi.advanceTimersByTime(1);
    expect(visible()).toEqual(['b', 'c', 'd']);
    vi.advanceTimersByTime(1);
    expect(visible()).toEqual(['c', 'd']);
    vi.advanceTimersByTime(1);
    expect(visible()).toEqual(['d']);
    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 3);
    expect(visible()).toEqual(['d']);
    vi.advanceTimersByTime(1);
    expect(visible()).toEqual([]);
  });

  it('brings in the oldest waiting toast at the bottom when a visible one is dismissed', () => {
    ['a', 'b', 'c', 'd', 'e'].forEach((message) => notify(message));
    store().dismiss(idOf('b'));
    expect(visible()).toEqual(['a', 'c', 'd']);
    store().dismiss(idOf('e'));
    expect(store().queue).toEqual([]);
    expect(visible()).toEqual(['a', 'c', 'd']);
  });

  it('keeps a held toast and gives it a full lifetime again when released', () => {
    notify('a');
    vi.advanceTimersByTime(7000);
    store().hold(idOf('a'));
    vi.advanceTimersByTime(60_000);
    expect(visible()).toEqual(['a']);
    store().release(idOf('a'));
    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1);
    expect(visible()).toEqual(['a']);
    vi.advanceTimersByTime(1);
    expect(visible()).toEqual([]);
  });

  it('replaces the message after a successful undo and expires 8000 ms later', async () => {
    const undo = deferredUndo('restored');
    notify('removed', undo.action);
    const id = idOf('removed');
    const running = store().runUndo(id);
    void store().runUndo(id);
    expect(undo.action.run).toHaveBeenCalledTimes(1);
    expect(store().toasts[0]!.undoRunning).toBe(true);

    undo.resolve();
    await act(() => running);
    expect(store().toasts[0]).toMatchObject({ tone: 'success', message: 'restored', undo: null, undoRunning: false });
    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1);
    expect(visible()).toEqual(['restored']);
    vi.advanceTimersByTime(1);
    expect(visible()).toEqual([]);
  });

  it('keeps a failed undo on screen for good, pointer or not', async () => {
    const undo = deferredUndo();
    notify('removed', undo.action);
    const id = idOf('removed');
    const running = store().runUndo(id);
    undo.reject({ code: 'groupNotFound', message: 'm', detail: null });
    await act(() => running);
    expect(store().toasts[0]).toMatchObject({
      tone: 'undoError',
      message: 'This group no longer exists on the server.',
      undo: null,
    });
    store().hold(id);
    store().release(id);
    vi.advanceTimersByTime(10 * TOAST_LIFETIME_MS);
    expect(store().toasts).toHaveLength(1);
  });

  it('does not let a slow undo expire when the pointer leaves it, so its failure is seen', async () => {
    const undo = deferredUndo();
    notify('removed', undo.action);
    const id = idOf('removed');
    store().hold(id);
    const running = store().runUndo(id);
    store().release(id);
    vi.advanceTimersByTime(3 * TOAST_LIFETIME_MS);
    expect(visible()).toEqual(['removed']);

    undo.reject(new Error('member still missing'));
    await act(() => running);
    expect(store().toasts[0]).toMatchObject({ tone: 'undoError', message: 'Error: member still missing' });
  });

  it('shows nothing of an undo whose toast went away meanwhile, and ignores old timers after reset', async () => {
    const undo = deferredUndo();
    notify('removed', undo.action);
    const running = store().runUndo(idOf('removed'));
    notify('other');
    store().reset();
    undo.reject('late failure');
    await act(() => running);
    expect(store().toasts).toEqual([]);

    notify('fresh');
    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1);
    expect(visible()).toEqual(['fresh']);
  });

  it('keeps counting ids across reset and ignores unknown ids', () => {
    notify('a');
    const first = idOf('a');
    store().reset();
    notify('b');
    expect(idOf('b')).toBeGreaterThan(first);
    for (const action of [store().dismiss, store().hold, store().release]) action(9999);
    void store().runUndo(9999);
    expect(visible()).toEqual(['b']);
  });
});

describe('ToastViewport', () => {
  it('renders nothing without toasts', () => {
    const { container } = render(<ToastViewport />);
    expect(container).toBeEmptyDOMElement();
  });

  it('offers Undo, disables it while it runs, and turns a failure into an alert with its title', async () => {
    const undo = deferredUndo();
    render(<ToastViewport />);
    act(() => notify('Member removed', undo.action));
    expect(screen.getByRole('status')).toHaveTextContent('Member removed');

    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(screen.getByRole('button', { name: 'Undo' })).toBeDisabled();
    await act(async () => undo.reject('the member could not be added back'));

    const alert = screen.getByRole('alert');
    expect(alert).toHaveAccessibleName('The undo failed. the member could not be added back');
    expect(alert).toHaveTextContent('The undo failed.');
    expect(alert).toHaveTextContent('the member could not be added back');
    expect(screen.queryByRole('button', { name: 'Undo' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('holds a toast while the pointer is over it', () => {
    render(<ToastViewport />);
    act(() => notify('Saved'));
    fireEvent.pointerEnter(screen.getByRole('status'));
    act(() => vi.advanceTimersByTime(2 * TOAST_LIFETIME_MS));
    expect(screen.getByRole('status')).toHaveTextContent('Saved');
    fireEvent.pointerLeave(screen.getByRole('status'));
    act(() => vi.advanceTimersByTime(TOAST_LIFETIME_MS));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('holds a toast while the focus is inside it, even after the pointer has come and gone', () => {
    render(
      <>
        <button type="button">Outside</button>
        <ToastViewport />
      </>,
    );
    act(() => notify('Saved'));
    const toast = screen.getByRole('status');
    act(() => screen.getByRole('button', { name: 'Dismiss' }).focus());
    fireEvent.pointerEnter(toast);
    fireEvent.pointerLeave(toast);
    act(() => vi.advanceTimersByTime(2 * TOAST_LIFETIME_MS));
    expect(screen.getByRole('status')).toHaveTextContent('Saved');
    act(() => screen.getByRole('button', { name: 'Outside' }).focus());
    act(() => vi.advanceTimersByTime(TOAST_LIFETIME_MS));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('takes the focus to the newest toast and back by its key, without taking it when a toast appears', () => {
    render(
      <>
        <button type="button">Deactivate</button>
        <ToastViewport />
      </>,
    );
    const origin = screen.getByRole('button', { name: 'Deactivate' });
    origin.focus();
    act(() => notify('Older'));
    act(() => notify('Bob deactivated.', { run: () => Promise.resolve(), undoneMessage: 'Bob is active again.' }));
    expect(origin).toHaveFocus();
    const keyHint = `Press ${TOAST_KEY} to go to the newest notification, and ${TOAST_KEY} again to go back.`;
    expect(screen.getByRole('region', { name: 'Notifications' })).toHaveAccessibleDescription(keyHint);
    // A pointer finds it too, on each notification.
    const toast = screen.getByText('Bob deactivated.').closest('[data-toast]');
    expect(toast).toHaveAttribute('title', keyHint);
    // ...while the notification itself is named by what happened.
    expect(toast).toHaveAccessibleName('Bob deactivated.');

    fireEvent.keyDown(origin, { key: TOAST_KEY });
    expect(screen.getByRole('button', { name: 'Undo' })).toHaveFocus();
    fireEvent.keyDown(document.activeElement!, { key: TOAST_KEY });
    expect(origin).toHaveFocus();
  });

  it('keeps the focus in the toast while its undo runs, and returns it to the page when the toast is closed', async () => {
    const undo = deferredUndo('Bob is active again.');
    render(
      <>
        <button type="button">Deactivate</button>
        <ToastViewport />
      </>,
    );
    const origin = screen.getByRole('button', { name: 'Deactivate' });
    origin.focus();
    act(() => notify('Bob deactivated.', undo.action));
    fireEvent.keyDown(origin, { key: TOAST_KEY });
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await act(async () => undo.resolve());
    const toast = screen.getByRole('status');
    expect(toast).toHaveFocus();
    act(() => vi.advanceTimersByTime(2 * TOAST_LIFETIME_MS));
    expect(toast).toHaveTextContent('Bob is active again.');

    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(origin).toHaveFocus();
  });
});
