import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import { InlineError } from '@/components/ui/inline-error';
import { LiveRegions } from './LiveRegions';
import { notify, useFeedbackStore } from './store';
import { ToastViewport } from './ToastViewport';

const region = (politeness: 'polite' | 'assertive') =>
  document.querySelector<HTMLElement>(`[aria-live="${politeness}"]`)!;
const said = (politeness: 'polite' | 'assertive') => region(politeness).textContent;
// Each saying is a new line in the region, so the same words twice are two changes.
const line = (politeness: 'polite' | 'assertive') => region(politeness).firstElementChild;

function FailingForm() {
  const [error, setError] = useState<string | null>(null);
  return (
    <>
      <button type="button" onClick={() => setError('The server could not be reached.')}>
        fail
      </button>
      <button type="button" onClick={() => setError('The password is wrong.')}>
        fail otherwise
      </button>
      <button type="button" onClick={() => setError(null)}>
        retry
      </button>
      {error !== null && <InlineError message={error} />}
    </>
  );
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

afterEach(() => {
  cleanup();
  useFeedbackStore.getState().reset();
  vi.useRealTimers();
});

describe('the live regions', () => {
  it('stand empty from the start and say each toast in the polite one, an undo that failed in the assertive one', async () => {
    render(
      <>
        <ToastViewport />
        <LiveRegions />
      </>,
    );
    expect(said('polite')).toBe('');
    expect(said('assertive')).toBe('');

    let fail!: (failure: unknown) => void;
    act(() =>
      notify('Bob Brown deactivated.', { run: () => new Promise((_, reject) => (fail = reject)), undoneMessage: 'x' }),
    );
    expect(said('polite')).toBe('Bob Brown deactivated.');
    const first = line('polite');
    // The undo's running state redraws the toast; its message is not said again.
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(line('polite')).toBe(first);
    await act(async () => fail(new Error('gone')));
    expect(said('assertive')).toMatch(/^The undo failed\. /);

    act(() => notify('Bob Brown deactivated.'));
    expect(said('polite')).toBe('Bob Brown deactivated.');
    expect(line('polite')).not.toBe(first);

    // What was said goes with its toast.
    act(() => useFeedbackStore.getState().reset());
    expect(said('polite')).toBe('');
    expect(said('assertive')).toBe('');
  });

  it('say an error line in the assertive one as it appears and as its text changes, until it goes', async () => {
    render(
      <>
        <FailingForm />
        <LiveRegions />
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'fail' }));
    await vi.waitFor(() => expect(said('assertive')).toBe('The server could not be reached.'));
    fireEvent.click(screen.getByRole('button', { name: 'fail otherwise' }));
    await vi.waitFor(() => expect(said('assertive')).toBe('The password is wrong.'));
    expect(said('polite')).toBe('');
    fireEvent.click(screen.getByRole('button', { name: 'retry' }));
    await vi.waitFor(() => expect(said('assertive')).toBe(''));
  });
});
