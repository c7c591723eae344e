import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { listing, nasStatus, noConnection, settings, storedConnection } from './fixtures';
import { NasPage } from './NasPage';
import { useNasStore } from './store';
import { commandError, installBridge, type Routes } from '@/test/fake-bridge';
import type { NasConnectionInputDto, NasStatusDto } from './types';

/**
 * A NAS module as the native side keeps it: settings, password, switch and live
 * session. The `held` commands stay open for the test to settle.
 */
function nasModule(start: NasStatusDto, extra: Routes = {}, held: string[] = []) {
  let status = start;
  const change = (next: Partial<NasStatusDto>) => (status = { ...status, ...next });
  const routes: Routes = {
    nas_status: () => status,
    save_nas_connection: (args) => {
      const input = args.input as NasConnectionInputDto;
      return change({
        connection: { ...input, enabled: status.connection?.enabled ?? false },
        hasPassword: status.hasPassword || args.password !== null,
      });
    },
    set_nas_enabled: (args) =>
      change({
        connection: { ...status.connection!, enabled: args.enabled as boolean },
        connected: args.enabled ? status.connected : false,
      }),
    delete_nas_connection: () => change(noConnection),
    nas_disconnect: () => (change({ connected: false }), null),
    list_nas_dir: (args) => listing((args.query as { path: string }).path, []),
    ...extra,
  };
  for (const command of held) delete routes[command];
  const bridge = installBridge(routes);
  return { bridge, connect: () => change({ connected: true }) };
}

const button = (name: string) => screen.getByRole('button', { name });
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
const submitForm = () => fireEvent.submit(button('Save').closest('form')!);

function fillSettings(values: Partial<Record<'host' | 'port' | 'user' | 'password' | 'path', string>>) {
  if (values.host !== undefined) type('Tailscale address', values.host);
  if (values.port !== undefined) type('DSM port', values.port);
  if (values.user !== undefined) type('User name', values.user);
  if (values.password !== undefined) type('Password', values.password);
  if (values.path !== undefined) type('Shared folder path', values.path);
}

beforeEach(() => useNasStore.setState(useNasStore.getInitialState(), true));
afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('NasPage set-up', () => {
  it('introduces the module, saves the trimmed settings, switches on and asks only for a sign-in', async () => {
    const { bridge } = nasModule(noConnection);
    render(<NasPage />);
    expect(await screen.findByText('Remote NAS folder')).toBeInTheDocument();
    expect(field('DSM port').value).toBe('5001');
    expect(field('Password')).toBeRequired();

    fillSettings({ host: '  nas.tail1234.ts.net ', user: ' backup ', password: ' secret ', path: ' /backup ' });
    submitForm();
    await screen.findByRole('button', { name: 'Connect' });
    expect(bridge.last('save_nas_connection').args).toEqual({ input: settings, password: ' secret ' });
    expect(bridge.last('set_nas_enabled').args).toEqual({ enabled: true });
    expect(screen.queryByLabelText('Password')).not.toBeInTheDocument();
    expect(screen.getByText('On')).toBeInTheDocument();
  });

  it('shows the certificate notice for a Tailscale IPv4 address only', async () => {
    nasModule(noConnection);
    render(<NasPage />);
    await screen.findByText('Remote NAS folder');
    const notice = /This is a Tailscale IP/;
    type('Tailscale address', '100.101.102.103');
    expect(screen.getByText(notice)).toBeInTheDocument();
    type('Tailscale address', '100.128.0.1');
    expect(screen.queryByText(notice)).not.toBeInTheDocument();
  });

  it('tests the unsaved values without the form checks, and sends the code with the values that were tested', async () => {
    const { bridge } = nasModule(noConnection, {
      test_nas_connection: (args) => ({ status: args.otp === null ? 'needsOtp' : 'connected' }),
    });
    render(<NasPage />);
    await screen.findByText('Remote NAS folder');
    fillSettings({ port: '', path: '/backup' });
    fireEvent.click(button('Test connection'));
    const code = await screen.findByLabelText('Two-step verification code');
    const tested = { tailscaleHost: '', port: 0, username: '', remotePath: '/backup', showRootLabel: false };
    expect(bridge.last('test_nas_connection').args).toEqual({ input: tested, password: null, otp: null });

    fillSettings({ host: 'other.ts.net', port: '5002' });
    fireEvent.change(code, { target: { value: '123456' } });
    fireEvent.click(button('Verify'));
    expect(await screen.findByText('The connection works and the shared folder is readable.')).toBeInTheDocument();
    expect(bridge.last('test_nas_connection').args).toEqual({ input: tested, password: null, otp: '123456' });
    expect(bridge.named('save_nas_connection')).toHaveLength(0);
  });
});

describe('NasPage editing', () => {
  it('keeps a stored password when the field stays empty, and empties a typed one after a failed save', async () => {
    const { bridge } = nasModule(nasStatus(), {
      save_nas_connection: () => {
        throw commandError('nasVolumePathUsed', '/volume1/backup');
      },
    });
    render(<NasPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Edit' }));
    expect(field('Password')).toHaveAttribute('placeholder', '••••••••');
    expect(field('Password')).not.toBeRequired();

    submitForm();
    await screen.findByRole('alert');
    expect(bridge.last('save_nas_connection').args).toEqual({ input: settings, password: null });

    fillSettings({ password: 'new one', path: '/volume1/backup' });
    submitForm();
    expect(field('Password').value).toBe('');
    await waitFor(() => expect(bridge.named('save_nas_connection')).toHaveLength(2));
    expect(screen.getByRole('alert')).toHaveTextContent('/volume1/backup is the volume path');
    expect(field('Shared folder path').value).toBe('/volume1/backup');
    expect(bridge.last('save_nas_connection').args).toMatchObject({ password: 'new one' });
  });

  it('keeps the form open when the code of a test overtakes the save', async () => {
    const { bridge } = nasModule(
      nasStatus(),
      { test_nas_connection: (args) => ({ status: args.otp === null ? 'needsOtp' : 'connected' }) },
      ['save_nas_connection'],
    );
    render(<NasPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Edit' }));
    fireEvent.click(button('Test connection'));
    await screen.findByLabelText('Two-step verification code');
    type('Two-step verification code', '123456');
    submitForm();
    expect(button('Save')).toBeDisabled();
    fireEvent.click(button('Verify'));
    await screen.findByText('The connection works and the shared folder is readable.');
    await act(async () => {
      bridge.last('save_nas_connection').resolve(nasStatus());
    });
    expect(screen.getByText('Edit the NAS connection')).toBeInTheDocument();
  });
});

describe('NasPage summary and sign-in', () => {
  it('signs in with a two-step code: a wrong code asks again, the right one opens the browser', async () => {
    const module = nasModule(nasStatus(), {
      nas_connect: (args) => {
        if (args.otp === null) return { status: 'needsOtp' };
        if (args.otp !== '222222') throw commandError('invalidOtp');
        module.connect();
        return { status: 'connected' };
      },
    });
    render(<NasPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Connect' }));
    await screen.findByLabelText('Two-step verification code');
    type('Two-step verification code', '111111');
    fireEvent.click(button('Verify'));
    expect(await screen.findByRole('alert')).toHaveTextContent('Incorrect or expired one-time code.');

    type('Two-step verification code', '222222');
    fireEvent.click(button('Verify'));
    expect(await screen.findByText('This folder is empty.')).toBeInTheDocument();
    expect(screen.getByText('Connected')).toBeInTheDocument();
    expect(module.bridge.named('nas_connect').map((call) => call.args)).toEqual([
      { password: null, otp: null },
      { password: null, otp: '111111' },
      { password: null, otp: '222222' },
    ]);
  });

  it('asks for a password where none is stored and sends it as typed', async () => {
    const { bridge } = nasModule(nasStatus({ hasPassword: false }), { nas_connect: () => new Promise(() => {}) });
    render(<NasPage />);
    const connect = await screen.findByRole('button', { name: 'Connect' });
    expect(connect).toBeDisabled();
    type('Password', ' pw ');
    fireEvent.click(connect);
    expect(bridge.last('nas_connect').args).toEqual({ password: ' pw ', otp: null });
    expect(button('Connecting…')).toBeDisabled();
  });

  it('switches off to the off card and on again to the sign-in card, then deletes in two clicks', async () => {
    const { bridge } = nasModule(nasStatus({ connected: true }));
    render(<NasPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Turn off' }));
    expect(await screen.findByText(/The module is off/)).toBeInTheDocument();
    fireEvent.click(button('Turn on'));
    expect(await screen.findByRole('button', { name: 'Connect' })).toBeInTheDocument();

    fireEvent.click(button('Delete connection'));
    expect(bridge.named('delete_nas_connection')).toHaveLength(0);
    fireEvent.click(button('Delete for good'));
    expect(await screen.findByText('Remote NAS folder')).toBeInTheDocument();
    expect(field('Tailscale address').value).toBe('');
  });

  it('shows the failure of the first status read in place of the page', async () => {
    installBridge({
      nas_status: () => {
        throw commandError('databaseError', 'locked');
      },
    });
    render(<NasPage />);
    expect(screen.getByText('Loading NAS settings…')).toBeInTheDocument();
    expect(await screen.findByRole('alert')).toHaveTextContent('locked');
  });

  it('drops a pending code prompt when the page is shown again, and keeps the status', async () => {
    nasModule(nasStatus(), { nas_connect: () => ({ status: 'needsOtp' }) });
    const first = render(<NasPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Connect' }));
    await screen.findByLabelText('Two-step verification code');
    first.unmount();
    render(<NasPage />);
    expect(screen.getByText(storedConnection().tailscaleHost)).toBeInTheDocument();
    expect(await screen.findByRole('button', { name: 'Connect' })).toBeInTheDocument();
    expect(screen.queryByLabelText('Two-step verification code')).not.toBeInTheDocument();
  });
});
