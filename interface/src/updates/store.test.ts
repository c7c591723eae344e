import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useUpdatesStore } from './store';
import { installBridge, type FakeBridge } from '@/test/fake-bridge';

const store = () => useUpdatesStore.getState();
const handle = (version: string, rawJson: unknown = {}) => ({
  rid: 11,
  currentVersion: '1.2.0',
  version,
  date: null,
  body: 'Fixes',
  rawJson,
});
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

let bridge: FakeBridge;

beforeEach(() => {
  bridge = installBridge();
  useUpdatesStore.setState({ version: null, phase: { kind: 'idle' }, pending: null });
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function reachAvailable(version = '1.3.0') {
  const checking = store().check();
  bridge.last('plugin:updater|check').resolve(handle(version, { notes_i18n: { hu: 'Javítások' } }));
  await checking;
}

describe('checking', () => {
  it('offers a found update with its notes, and forgets it when a later check finds none', async () => {
    const checking = store().check();
    expect(store().phase).toEqual({ kind: 'checking' });
    expect(bridge.last('plugin:updater|check').args).toEqual({});
    bridge.last('plugin:updater|check').resolve(handle('1.3.0', { notes_i18n: { hu: 'Javítások' } }));
    await checking;
    expect(store().phase).toEqual({
      kind: 'available',
      version: '1.3.0',
      notes: 'Fixes',
      notesByLang: { hu: 'Javítások' },
    });

    const again = store().check();
    bridge.last('plugin:updater|check').resolve(null);
    await again;
    expect(store().phase).toEqual({ kind: 'idle' });
    expect(store().pending).toBeNull();
  });

  it('keeps a silent failure off the screen and shows a visible one', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const silent = store().check({ silent: true });
    bridge.last('plugin:updater|check').reject('offline');
    await silent;
    expect(store().phase).toEqual({ kind: 'idle' });
    expect(warn).toHaveBeenCalledWith('[updates] a háttér-ellenőrzés nem sikerült:', 'offline');

    const visible = store().check();
    bridge
      .last('plugin:updater|check')
      .reject({ code: 'unknownCode', message: 'a csomag aláírása érvénytelen', detail: null });
    await visible;
    expect(store().phase).toEqual({ kind: 'failed', message: 'a csomag aláírása érvénytelen' });
  });

  it('drops the outcome of a check once a newer one has started', async () => {
    const older = store().check();
    const newer = store().check({ silent: true });
    const [first, second] = bridge.calls;
    second!.resolve(null);
    await newer;
    first!.resolve(handle('9.9.9'));
    await older;
    expect(store().phase).toEqual({ kind: 'idle' });
  });

  it('gives a version, or null when the shell cannot say', async () => {
    const loading = store().loadVersion();
    bridge.last('plugin:app|version').resolve('1.2.0');
    await loading;
    expect(store().version).toBe('1.2.0');
    const failing = store().loadVersion();
    bridge.last('plugin:app|version').reject('no');
    await failing;
    expect(store().version).toBeNull();
  });
});

describe('downloading and installing', () => {
  it('counts whole percentages, capped at 100, then installs the downloaded package and restarts', async () => {
    await reachAvailable();
    const downloading = store().download();
    const call = bridge.last('plugin:updater|download');
    expect(call.args).toEqual({ onEvent: expect.stringMatching(/^__CHANNEL__:\d+$/), rid: 11 });
    expect(store().phase).toEqual({ kind: 'downloading', percent: null });

    const percents: (number | null)[] = [];
    const seen = (message: unknown) => {
      bridge.send(call.args.onEvent, message);
      const phase = store().phase;
      if (phase.kind === 'downloading') percents.push(phase.percent);
    };
    seen({ event: 'Started', data: { contentLength: 1000 } });
    seen({ event: 'Progress', data: { chunkLength: 4 } });
    seen({ event: 'Progress', data: { chunkLength: 1 } });
    seen({ event: 'Progress', data: { chunkLength: 990 } });
    seen({ event: 'Finished', data: null });
    seen({ event: 'Progress', data: { chunkLength: 100 } });
    expect(percents).toEqual([null, 0, 1, 100, 100, 100]);

    call.resolve(42);
    await downloading;
    expect(store().phase).toEqual({ kind: 'ready', version: '1.3.0' });

    const installing = store().install();
    bridge.last('plugin:updater|install').resolve(null);
    await flush();
    expect(bridge.last('plugin:updater|install').args).toEqual({ updateRid: 11, bytesRid: 42 });
    bridge.last('plugin:process|restart').resolve(null);
    await installing;
  });

  it('shows no percentage without a length, and fails visibly', async () => {
    await reachAvailable();
    const downloading = store().download();
    const call = bridge.last('plugin:updater|download');
    bridge.send(call.args.onEvent, { event: 'Started', data: {} });
    bridge.send(call.args.onEvent, { event: 'Progress', data: { chunkLength: 5000 } });
    expect(store().phase).toEqual({ kind: 'downloading', percent: null });
    call.reject('the package signature does not verify');
    await downloading;
    expect(store().phase).toEqual({ kind: 'failed', message: 'the package signature does not verify' });
  });

  it('lets a silent check void a running download, its events included', async () => {
    await reachAvailable();
    const downloading = store().download();
    const call = bridge.last('plugin:updater|download');
    bridge.send(call.args.onEvent, { event: 'Started', data: { contentLength: 10 } });
    const checking = store().check({ silent: true });
    bridge.send(call.args.onEvent, { event: 'Progress', data: { chunkLength: 5 } });
    expect(store().phase).toEqual({ kind: 'checking' });
    bridge.last('plugin:updater|check').resolve(handle('1.3.0'));
    await checking;
    call.resolve(42);
    await downloading;
    expect(store().phase).toMatchObject({ kind: 'available', version: '1.3.0' });
    await store().install();
    expect(bridge.calls.some((candidate) => candidate.command === 'plugin:updater|install')).toBe(false);
  });

  it('shows a failed installation and never restarts', async () => {
    await reachAvailable();
    const downloading = store().download();
    bridge.last('plugin:updater|download').resolve(42);
    await downloading;
    const installing = store().install();
    bridge.last('plugin:updater|install').reject('installer exited with status 2');
    await installing;
    expect(store().phase).toEqual({ kind: 'failed', message: 'installer exited with status 2' });
    expect(bridge.calls.some((candidate) => candidate.command === 'plugin:process|restart')).toBe(false);
  });
});
