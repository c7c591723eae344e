import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { useUpdatesStore } from './store';
import { installBridge, type FakeBridge } from '@/test/fake-bridge';
import { UpdateControl } from './UpdateControl';
import { UpdateFailure } from './UpdateFailure';

let bridge: FakeBridge;

async function settle(command: string, outcome: { value?: unknown; failure?: unknown }) {
  const call = bridge.last(command);
  await act(async () => {
    if ('failure' in outcome) call.reject(outcome.failure);
    else call.resolve(outcome.value);
  });
}

function mountWithVersion() {
  render(<UpdateControl />);
  return settle('plugin:app|version', { value: '1.2.0' });
}

beforeEach(() => {
  bridge = installBridge();
  useUpdatesStore.setState({ version: null, phase: { kind: 'idle' }, pending: null });
  void i18n.changeLanguage('en');
});

afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('UpdateControl', () => {
  it('checks silently on mount; a manual check that finds nothing says so', async () => {
    await mountWithVersion();
    const versionButton = screen.getByRole('button', { name: 'Check for updates, v1.2.0' });
    expect(versionButton).toHaveTextContent(/^v1\.2\.0$/);
    expect(versionButton).toHaveAttribute('title', 'Check for updates');
    expect(versionButton).toHaveAttribute('aria-disabled', 'true');
    await settle('plugin:updater|check', { value: null });
    expect(screen.getAllByRole('button')).toEqual([versionButton]);

    // Pressed again while its check runs, it starts no second check and keeps the focus.
    versionButton.focus();
    fireEvent.click(versionButton);
    expect(versionButton).toHaveAttribute('aria-disabled', 'true');
    fireEvent.click(versionButton);
    expect(bridge.calls.filter((call) => call.command === 'plugin:updater|check')).toHaveLength(2);
    expect(versionButton).toHaveFocus();
    await settle('plugin:updater|check', { value: null });
    expect(versionButton).toHaveFocus();
    expect(useFeedbackStore.getState().toasts.map((toast) => toast.message)).toEqual(["You're up to date."]);
  });

  it('offers the update with notes in the language, downloads, and restarts from ready', async () => {
    await act(() => i18n.changeLanguage('hu'));
    await mountWithVersion();
    const rawJson = { notes_i18n: { hu: '- **Gyorsabb** belépés\n- <b>nem jelölés</b>', en: 'English' } };
    await settle('plugin:updater|check', {
      value: { rid: 3, currentVersion: '1.2.0', version: '1.3.0', date: null, body: 'body', rawJson },
    });

    fireEvent.click(screen.getByRole('button', { name: 'Frissítés 1.3.0 verzióra' }));
    const items = screen.getAllByRole('listitem');
    expect(items.map((item) => item.textContent)).toEqual(['Gyorsabb belépés', '<b>nem jelölés</b>']);
    expect(within(items[0]!).getByText('Gyorsabb').tagName).toBe('STRONG');
    expect(items[1]!.querySelector('b')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Letöltés' }));
    expect(screen.queryByRole('listitem')).toBeNull();
    expect(screen.getByRole('status')).toHaveTextContent('Frissítés letöltése…');
    const download = bridge.last('plugin:updater|download');
    act(() => {
      bridge.send(download.args.onEvent, { event: 'Started', data: { contentLength: 200 } });
      bridge.send(download.args.onEvent, { event: 'Progress', data: { chunkLength: 101 } });
    });
    expect(screen.getByRole('status')).toHaveTextContent('Frissítés letöltése… 51%');
    expect(screen.getByRole('button', { name: 'Frissítés keresése, v1.2.0' })).toHaveAttribute('aria-disabled', 'true');

    await settle('plugin:updater|download', { value: 8 });
    expect(screen.getByText('1.3.0 kész')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Újraindítás most' }));
    await settle('plugin:updater|install', { value: null });
    expect(bridge.last('plugin:updater|install').args).toEqual({ updateRid: 3, bytesRid: 8 });
    expect(bridge.last('plugin:process|restart').args).toEqual({});
  });

  it('shows missing notes in the panel and a failure line after a manual check', async () => {
    render(<UpdateFailure />);
    await mountWithVersion();
    await settle('plugin:updater|check', {
      value: { rid: 3, currentVersion: '1.2.0', version: '1.3.0', date: null, rawJson: {} },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Update to 1.3.0' }));
    expect(screen.getByText("What's new in 1.3.0")).toBeInTheDocument();
    expect(screen.getByText('This release did not include any notes.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByText("What's new in 1.3.0")).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Check for updates, v1.2.0' }));
    await settle('plugin:updater|check', { failure: 'the release server could not be reached' });
    expect(screen.getByRole('alert')).toHaveTextContent('Update check failed the release server could not be reached');
  });

  it('has no version button when the version is unknown', async () => {
    render(<UpdateControl />);
    await settle('plugin:app|version', { failure: 'no' });
    await settle('plugin:updater|check', { value: null });
    expect(screen.queryByRole('button')).toBeNull();
  });
});
