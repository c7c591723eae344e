import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import type { ConnectedSession } from '@/connection/types';
import { i18n } from '@/i18n';
import { commandError, installBridge, type FakeBridge } from '@/test/fake-bridge';
import { DevicesCard } from './DevicesCard';
import { ServerOverviewPage } from './ServerOverviewPage';
import { StorageCard } from './StorageCard';
import { device, devicesPage } from './test-support';
import type { DashboardOverview } from './types';

const session: ConnectedSession = {
  profileId: 'p1',
  profileName: 'Office',
  baseUrl: 'https://files.x.test/',
  username: 'admin@x.test',
  canonicalEmail: 'admin@x.test',
  serverVersion: '11.0.8',
  edition: 'pro',
  features: ['seafile-basic', 'file-search'],
};

const overview = (change: Partial<DashboardOverview> = {}): DashboardOverview => ({
  usersCount: 12345,
  activeUsersCount: 3,
  reposCount: 40,
  totalFilesCount: 1000,
  groupsCount: null,
  totalStorage: 1234567890,
  totalDevicesCount: 9,
  currentConnectedDevicesCount: null,
  isPro: true,
  withLicense: true,
  licenseExpiration: '2027-01-01',
  licenseMaxusers: 100,
  licenseTo: 'Acme Ltd',
  ...change,
});

// Every call stays open until the test settles it.
let bridge: FakeBridge;
const overviews = () => bridge.named('dashboard_overview');
const pages = () => bridge.named('dashboard_devices');
const pageNumbers = () => pages().map((call) => call.args.page);

beforeEach(async () => {
  await i18n.changeLanguage('en');
  bridge = installBridge();
});

// A card's label is drawn in capitals and read as written: the value follows the label's line.
const statValue = (label: string) =>
  screen.getByText(label, { ignore: '[aria-hidden="true"]' }).parentElement?.nextElementSibling?.textContent;

describe('ServerOverviewPage', () => {
  it('shows the server, its figures with digit grouping, the licence and the capabilities', async () => {
    render(<ServerOverviewPage session={session} diskCapacityBytes={null} statsRangeDays={30} />);
    expect(statValue('Edition')).toBe('PRO');
    expect(statValue('License')).toBe('None');
    expect(statValue('Users')).toBe('—');
    await act(async () => overviews()[0]!.resolve(overview()));
    expect(statValue('Version')).toBe('11.0.8');
    expect(statValue('License')).toBe('Acme Ltd');
    expect(statValue('Users')).toBe('3 / 12,345');
    expect(statValue('Groups')).toBe('—');
    expect(screen.getByText('1.2 GB')).toBeInTheDocument();
    expect(screen.getByText('— connected now')).toBeInTheDocument();
    expect(screen.getByText('file-search')).toBeInTheDocument();
    expect(bridge.named('dashboard_series').map((call) => call.args)).toEqual([{ rangeDays: 30 }]);
  });

  it('reads the licence from its flag', async () => {
    for (const [change, shown] of [
      [{ licenseTo: '' }, '—'],
      [{ withLicense: false }, 'None'],
    ] as const) {
      const { unmount } = render(<ServerOverviewPage session={session} diskCapacityBytes={null} statsRangeDays={30} />);
      await act(async () => overviews().at(-1)!.resolve(overview(change)));
      expect(statValue('License')).toBe(shown);
      unmount();
    }
  });

  it('puts a failed overview in one card with a retry, leaving the rest of the page', async () => {
    render(<ServerOverviewPage session={{ ...session, features: [] }} diskCapacityBytes={null} statsRangeDays={30} />);
    await act(async () => overviews()[0]!.reject(commandError('network', 'connection refused')));
    expect(screen.getByText('Could not load server statistics.')).toBeInTheDocument();
    expect(screen.getByText('The server could not be reached: connection refused')).toBeInTheDocument();
    expect(screen.queryByText('Users')).not.toBeInTheDocument();
    expect(screen.getByText('The server reported no capabilities.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(statValue('Users')).toBe('—');
    await act(async () => overviews()[1]!.resolve(overview()));
    expect(statValue('Users')).toBe('3 / 12,345');
  });
});

describe('StorageCard', () => {
  const cases = [
    { capacity: 1e12, width: '25%', text: '25% · of 1,000 GB (configured)', over: false },
    { capacity: 250e9, width: '100%', text: '100% · of 250 GB (configured)', over: false },
    { capacity: 200e9, width: '100%', text: 'Over the configured capacity (125%)', over: true },
  ];
  it.each(cases)('fills to $width of a $capacity-byte capacity', ({ capacity, width, text, over }) => {
    render(<StorageCard usedBytes={250e9} capacityBytes={capacity} />);
    expect(screen.getByText('250 GB')).toBeInTheDocument();
    const bar = screen.getByRole('progressbar', { name: 'Storage' });
    const fill = bar.firstElementChild as HTMLElement;
    expect(fill.style.width).toBe(width);
    expect(fill).toHaveClass(over ? 'bg-status-error' : 'bg-brand-corporate');
    expect(bar).toHaveAttribute('aria-valuenow', over ? '125' : String(Math.round((250e9 / capacity) * 100)));
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('asks for a capacity when there is none to measure against', () => {
    for (const [used, capacity] of [
      [250e9, null],
      [250e9, 0],
      [250e9, -5],
      [null, 1e12],
    ] as const) {
      const { unmount } = render(<StorageCard usedBytes={used} capacityBytes={capacity} />);
      expect(screen.getByText('Set a capacity to see how full the disk is.')).toBeInTheDocument();
      expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
      unmount();
    }
  });
});

describe('DevicesCard', () => {
  const rows = () =>
    screen
      .getAllByRole('row')
      .slice(1)
      .map((row) => [...row.children].map((cell) => cell.textContent));
  const button = (name: string) => screen.getByRole('button', { name });

  it('pages through the devices and keeps the last loaded page when one fails', async () => {
    render(<DevicesCard />);
    expect(screen.getByText('No devices on this page.')).toBeInTheDocument();
    // One page (so far) needs no pager.
    expect(screen.queryByRole('button', { name: 'Next' })).not.toBeInTheDocument();
    await act(async () =>
      pages()[0]!.resolve(
        devicesPage(
          [
            device('laptop', { userName: 'Ann' }),
            device('phone', { lastAccessed: null, platform: 'android' }),
            device('old', { lastAccessed: 'today' }),
          ],
          true,
        ),
      ),
    );
    expect(rows()).toEqual([
      ['laptop', 'linux', '9.0.1', 'Ann', '2024-03-05'],
      ['phone', 'android', '9.0.1', 'phone@x.test', '—'],
      ['old', 'linux', '9.0.1', 'old@x.test', 'today'],
    ]);
    expect(button('Previous')).toBeDisabled();
    fireEvent.click(button('Next'));
    expect(pageNumbers()).toEqual([1, 2]);
    expect(screen.getByText('Page 2')).toBeInTheDocument();
    await act(async () => pages()[1]!.reject(commandError('network', 'reset')));
    expect(screen.getByText('The server could not be reached: reset')).toBeInTheDocument();
    expect(button('Next')).toBeEnabled();
    expect(button('Previous')).toBeEnabled();
    fireEvent.click(button('Next'));
    expect(pageNumbers().at(-1)).toBe(3);
    fireEvent.click(button('Previous'));
    fireEvent.click(button('Previous'));
    expect(pageNumbers()).toEqual([1, 2, 3, 2, 1]);
    // Only the newest request may write.
    await act(async () => pages()[2]!.resolve(devicesPage([device('stale')], false, 3)));
    await act(async () => pages()[4]!.resolve(devicesPage([device('first')], false)));
    expect(rows().map((row) => row[0])).toEqual(['first']);
    expect(within(screen.getByRole('table')).queryByText('stale')).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Next' })).not.toBeInTheDocument();
  });
});
