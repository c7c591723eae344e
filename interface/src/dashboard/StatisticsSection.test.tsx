import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, installBridge, type BridgeCall, type FakeBridge } from '@/test/fake-bridge';
import { StatisticsSection } from './StatisticsSection';
import { seriesReply } from './test-support';
import type { DashboardSeries } from './types';

// Every call stays open until the test settles it.
let bridge: FakeBridge;
const loads = () => bridge.named('dashboard_series');
const saves = () => bridge.named('set_profile_stats_range');
const argsOf = (calls: BridgeCall[]) => calls.map((call) => call.args);

beforeEach(async () => {
  await i18n.changeLanguage('en');
  bridge = installBridge();
});

const answer = async (load: BridgeCall | undefined, reply: DashboardSeries) => {
  await act(async () => load!.resolve(reply));
};
const card = (title: string) => screen.getByRole('region', { name: title });

describe('StatisticsSection', () => {
  it('loads the initial range and shows the four series as charts', async () => {
    render(<StatisticsSection initialRangeDays={30} />);
    expect(argsOf(loads())).toEqual([{ rangeDays: 30 }]);
    expect(screen.getAllByText('No data for this period.')).toHaveLength(4);
    expect(screen.getByRole('button', { name: '30 days' })).toHaveAttribute('aria-pressed', 'true');
    await answer(loads()[0], seriesReply());
    expect(screen.queryByText('No data for this period.')).not.toBeInTheDocument();
    expect(screen.getAllByRole('img')).toHaveLength(4);
    expect(screen.getAllByRole('img')[0]).toHaveAccessibleName('2024-05-01 – 2024-05-03');
    // Reads are summed into the title, and the all-zero deleted counts do not empty the card.
    expect(screen.getByRole('heading', { name: 'File operations · Reads: 1,200' })).toBeInTheDocument();
  });

  it('follows a choice at once, saves it without waiting, and drops the answer of a former range', async () => {
    const saved = vi.fn();
    render(<StatisticsSection initialRangeDays={30} onRangeSaved={saved} />);
    fireEvent.click(screen.getByRole('button', { name: '7 days' }));
    fireEvent.click(screen.getByRole('button', { name: '90 days' }));
    expect(argsOf(loads())).toEqual([{ rangeDays: 30 }, { rangeDays: 7 }, { rangeDays: 90 }]);
    expect(argsOf(saves())).toEqual([{ days: 7 }, { days: 90 }]);
    const stale = seriesReply(2);
    await answer(loads()[2], seriesReply(5));
    await answer(loads()[0], stale);
    await answer(loads()[1], stale);
    expect(screen.getAllByRole('img')[0]).toHaveAccessibleName('2024-05-01 – 2024-05-05');
    await act(async () => saves()[0]!.resolve(null));
    await act(async () => saves()[1]!.resolve(null));
    expect(saved.mock.calls).toEqual([[90]]);
    // Choosing the shown range again stores it but does not reload.
    fireEvent.click(screen.getByRole('button', { name: '90 days' }));
    expect(loads()).toHaveLength(3);
    expect(saves()).toHaveLength(3);
  });

  it('says when a choice could not be saved, until the next choice', async () => {
    render(<StatisticsSection initialRangeDays={30} />);
    fireEvent.click(screen.getByRole('button', { name: '7 days' }));
    await act(async () => saves()[0]!.reject(commandError('databaseError', 'disk full')));
    expect(screen.getByText('The range choice could not be saved — it will reset next time.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '7 days' })).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(screen.getByRole('button', { name: '30 days' }));
    expect(screen.queryByText(/could not be saved/)).not.toBeInTheDocument();
  });

  it('takes a stored range that arrives after it was first shown', () => {
    const { rerender } = render(<StatisticsSection initialRangeDays={30} />);
    rerender(<StatisticsSection initialRangeDays={90} />);
    expect(argsOf(loads())).toEqual([{ rangeDays: 30 }, { rangeDays: 90 }]);
    expect(screen.getByRole('button', { name: '90 days' })).toHaveAttribute('aria-pressed', 'true');
  });

  it('shows a failed load above empty cards, and a failed series in its own card only', async () => {
    render(<StatisticsSection initialRangeDays={7} />);
    await act(async () => loads()[0]!.reject(commandError('notConnectedToServer')));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'The statistics could not be loaded. No active connection. Connect to a server first.',
    );
    expect(screen.getAllByText('No data for this period.')).toHaveLength(4);

    fireEvent.click(screen.getByRole('button', { name: '30 days' }));
    // Nothing is cleared while the next load runs.
    expect(screen.getByRole('alert')).toHaveTextContent('The statistics could not be loaded.');
    const reply = seriesReply();
    await answer(loads()[1], {
      ...reply,
      activeUsers: { data: null, error: commandError('invalidCredentials') },
      fileOperations: { data: null, error: commandError('unexpectedResponse', 'HTTP 404: Events not enabled.') },
      traffic: { data: null, error: { code: 'noSuchCode', message: 'ismeretlen hiba', detail: null } },
    });
    expect(screen.queryByText(/statistics could not be loaded/)).not.toBeInTheDocument();
    const users = card('Active users');
    expect(within(users).getByRole('alert')).toHaveTextContent('Incorrect username or password.');
    expect(within(users).queryByRole('button', { name: 'Table' })).not.toBeInTheDocument();
    expect(within(card('File operations')).getByRole('alert')).toHaveTextContent(
      'Check that the address really is a Seafile server. (HTTP 404: Events not enabled.)',
    );
    expect(within(card('Traffic')).getByRole('alert')).toHaveTextContent('ismeretlen hiba');
    expect(within(card('Storage growth')).getByRole('img')).toBeInTheDocument();
  });

  it('switches a card between chart and table, and keeps the choice across new data', async () => {
    render(<StatisticsSection initialRangeDays={7} />);
    await answer(loads()[0], seriesReply());
    const storage = card('Storage growth');
    fireEvent.click(within(storage).getByRole('button', { name: 'Table' }));
    expect(
      within(storage)
        .getAllByRole('row')
        .map((row) => row.textContent),
    ).toEqual(['DateStorage', '2024-05-011 GB', '2024-05-022 GB', '2024-05-033 GB']);
    fireEvent.click(screen.getByRole('button', { name: '30 days' }));
    await answer(loads()[1], seriesReply(2));
    expect(within(card('Storage growth')).getAllByRole('row')).toHaveLength(3);
    fireEvent.click(within(card('Storage growth')).getByRole('button', { name: 'Chart' }));
    expect(within(card('Storage growth')).getByRole('img')).toBeInTheDocument();
  });

  it('shows a hovered column in a tooltip with the traffic split by channel', async () => {
    render(<StatisticsSection initialRangeDays={7} />);
    await answer(loads()[0], seriesReply());
    const traffic = card('Traffic');
    fireEvent.mouseEnter(within(traffic).getAllByTestId('hover-target')[1]!);
    expect(within(traffic).getByRole('tooltip')).toHaveTextContent(
      '2024-05-02Upload2 KBDownload500 Bweb 2.5 KB · sync 0 B · link 0 B',
    );
    const bars = traffic.querySelectorAll('svg g');
    expect([...bars].map((bar) => bar.getAttribute('opacity'))).toEqual(['0.45', null, '0.45']);
    fireEvent.mouseLeave(within(traffic).getAllByTestId('hover-target')[1]!);
    expect(within(traffic).queryByRole('tooltip')).not.toBeInTheDocument();
  });
});
