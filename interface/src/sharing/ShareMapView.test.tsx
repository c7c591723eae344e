import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useSessionStore } from '@/connection/store';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { VIEW_MARGIN_PX } from '@/lib/focus-in-view';
import { commandError, installBridge, type Routes } from '@/test/fake-bridge';
import { scrollPage, VIRTUAL_ITEM_SIZE } from '@/test/virtual-layout';
import { buildAccessGrid } from './access-grid';
import { useShareMapStore } from './share-map-store';
import { failure, groupRow, shareMap, userRow } from './share-map-test-support';
import { SharesPage } from './SharesPage';
import type { ShareMap } from './types';

// The grid's builder, watched: the view builds the grid ahead of the first switch.
vi.mock('./access-grid', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./access-grid')>();
  return { ...actual, buildAccessGrid: vi.fn(actual.buildAccessGrid) };
});

const membersReply = (args: Record<string, unknown>) => ({
  groupId: args.groupId,
  groupName: '',
  members: [{ email: 'gail@x.test', name: 'Gail', contactEmail: null, loginId: '', isAdmin: false, role: 'Member' }],
  hasNext: false,
  totalCount: 1,
});

function mapWithShares(): ShareMap {
  return shareMap([groupRow('Budget', 7, 'rw', 'Finance'), userRow('Budget', 'ann@x.test', 'r', 'Ann')], {
    failures: [failure('Budget', 'user')],
  });
}

async function loadedPage(routes: Routes = {}, map: ShareMap = mapWithShares()) {
  const bridge = installBridge({ list_share_map: () => map, list_group_members: membersReply, ...routes });
  render(<SharesPage />);
  fireEvent.click(screen.getByRole('button', { name: 'Load the map' }));
  await screen.findByRole('button', { name: /Export/ });
  return bridge;
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useShareMapStore.getState().reset();
  useFeedbackStore.getState().reset();
  useSessionStore.getState().reset();
});
afterEach(() => {
  vi.useRealTimers();
  vi.mocked(buildAccessGrid).mockClear();
});

describe('ShareMapView', () => {
  it('shows the progress of both phases, then the summary and the rows', async () => {
    const bridge = installBridge();
    render(<SharesPage />);
    fireEvent.click(screen.getByRole('button', { name: 'Load the map' }));
    const call = bridge.last('list_share_map');
    const bar = screen.getByRole('progressbar', { name: 'Fetching the library list' });
    expect(bar).not.toHaveAttribute('aria-valuenow');
    // Progress arrives from the native side, outside any event of the page.
    act(() => bridge.send(call.args.onProgress, { event: 'advance', data: { done: 2 } }));
    await screen.findByText('So far, 2');
    act(() => {
      bridge.send(call.args.onProgress, { event: 'phase', data: { key: 'shareMap.shares', total: 8 } });
      bridge.send(call.args.onProgress, { event: 'advance', data: { done: 2 } });
    });
    expect(await screen.findByRole('progressbar', { name: 'Reading shares' })).toHaveAttribute('aria-valuenow', '25');
    expect(screen.getByText('2/8')).toBeInTheDocument();

    call.resolve(mapWithShares());
    // The region the focus comes to says the figures with its name, each label as written.
    expect(await screen.findByRole('region', { name: 'Map summary' })).toHaveAccessibleDescription(
      /^Libraries scanned \d/,
    );
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
    expect(screen.getByText(/Refreshed · .* · 1 library unmeasured/)).toBeInTheDocument();
    expect(screen.getByRole('cell', { name: 'Ann' })).toBeInTheDocument();
  });

  it('lists the first 20 failures and counts their distinct libraries', async () => {
    const failures = Array.from({ length: 25 }, (_, index) =>
      failure(`lib${String(Math.floor(index / 2)).padStart(2, '0')}`, index % 2 === 0 ? 'user' : 'group'),
    );
    await loadedPage({}, shareMap([], { failures, truncated: true }));
    const box = screen.getByText('Could not read the shares of 13 libraries:').closest('[role="alert"]') as HTMLElement;
    expect(within(box).getAllByRole('listitem')).toHaveLength(20);
    expect(within(box).getAllByRole('listitem')[1]).toHaveTextContent('lib00 — group shares (');
    expect(within(box).getByText('… and 5 more.')).toBeInTheDocument();
    expect(screen.getByText(/hit the page limit/)).toBeInTheDocument();
    expect(screen.getByText('No shares were found, but some libraries could not be read.')).toBeInTheDocument();
  });

  it('filters, opens a group row with its direct shares unknown, and prefetches it once resolved', async () => {
    const bridge = await loadedPage();
    fireEvent.change(screen.getByLabelText('Target type'), { target: { value: 'group' } });
    expect(screen.queryByRole('cell', { name: 'Ann' })).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Finance/ }));
    expect(await screen.findByText('Gail')).toBeInTheDocument();
    expect(screen.getByText(/Direct shares for this library are unknown/)).toBeInTheDocument();
    expect(bridge.named('list_group_members')).toHaveLength(1);

    // The grid resolves the group; back in the table the open row reads no more.
    fireEvent.click(screen.getByRole('button', { name: 'Grid' }));
    await screen.findByText('1 person in the grid');
    const person = screen.getByRole('columnheader', { name: 'Gail' });
    expect(person).toHaveClass('normal-case');
    expect(person).not.toHaveClass('uppercase');
    expect(screen.getByRole('columnheader', { name: 'Library' })).toHaveClass('uppercase');
    const gridRow = screen.getByRole('rowheader', { name: 'Budget' }).closest('tr') as HTMLElement;
    expect(within(gridRow).getByText('Read and write')).toBeInTheDocument();
    expect(within(gridRow).getByRole('img', { name: 'Via group' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Table' }));
    await screen.findByText('Gail');
    expect(bridge.named('list_group_members')).toHaveLength(2);
    fireEvent.change(screen.getByLabelText('Search library, owner, target'), { target: { value: 'nothing' } });
    expect(screen.getByText('No row matches the filters.')).toBeInTheDocument();
  });

  it('opens and closes a target the server lists twice for one library one row at a time', async () => {
    const finance = groupRow('Budget', 7, 'rw', 'Finance');
    await loadedPage({}, shareMap([finance, { ...finance, permission: 'r' }]));
    const [first, second] = screen.getAllByRole('button', { name: /^Finance/ });
    fireEvent.click(first!);
    await screen.findByText('Gail');
    expect(first).toHaveAttribute('aria-expanded', 'true');
    expect(second).toHaveAttribute('aria-expanded', 'false');
    // Sorting moves the rows; each keeps its own state.
    fireEvent.click(screen.getByRole('button', { name: /^Permission/ }));
    expect(screen.getAllByRole('button', { name: /^Finance/ }).map((row) => row.getAttribute('aria-expanded'))).toEqual(
      ['false', 'true'],
    );
    // With both open, each one's members come right under it.
    fireEvent.click(screen.getAllByRole('button', { name: /^Finance/ })[0]!);
    await waitFor(() => expect(screen.getAllByText('Gail')).toHaveLength(2));
    const lines = screen.getAllByRole('row').slice(1);
    expect(lines.map((line) => line.getAttribute('aria-rowindex'))).toEqual(['2', '3', '4', '5']);
    expect(
      lines.map((line) => (within(line).queryByRole('button', { name: /^Finance/ }) ? 'share' : 'members')),
    ).toEqual(['share', 'members', 'share', 'members']);
  });

  it('names each cut cell by its whole text, shown on hover, and keeps a permission code whole', async () => {
    const name = 'Ann Longname-Withmanyparts of the Eastern Regional Office';
    await loadedPage({}, shareMap([userRow('Budget', 'ann@x.test', 'custom-7', name)]));
    const permission = screen.getByRole('cell', { name: "The server's own permission: custom-7" });
    expect(within(permission).getByTitle("The server's own permission: custom-7")).toBeInTheDocument();
    // The code stands apart from the text that is cut, and is not cut itself.
    expect(within(permission).getByText('custom-7')).toHaveClass('shrink-0');
    expect(within(permission).getByText("The server's own permission:")).toHaveClass('truncate');
    const target = screen.getByRole('cell', { name });
    expect(within(target).getByTitle(name)).toHaveTextContent(name);
  });

  it('keeps each open group its own members through a reload that moves its share', async () => {
    // Group 7 reads two pages, group 8 one; the reload lists the two shares the other way round.
    const pages: Record<string, string[]> = { '7:1': ['ann'], '7:2': ['bob'], '8:1': ['cy'], '8:2': [] };
    const members = (args: Record<string, unknown>) => ({
      groupId: args.groupId,
      groupName: '',
      members: pages[`${String(args.groupId)}:${String(args.page)}`]!.map((name) => ({
        email: `${name}@x.test`,
        name,
        contactEmail: null,
        loginId: '',
        isAdmin: false,
        role: 'Member',
      })),
      hasNext: args.groupId === 7 && args.page === 1,
      totalCount: args.groupId === 7 ? 2 : 1,
    });
    const seven = groupRow('Alpha', 7, 'rw', 'Seven');
    const eight = groupRow('Beta', 8, 'r', 'Eight');
    let map = shareMap([seven, eight]);
    await loadedPage({ list_share_map: () => map, list_group_members: members });
    fireEvent.click(screen.getByRole('button', { name: /^Seven/ }));
    fireEvent.click(screen.getByRole('button', { name: /^Eight/ }));
    fireEvent.click(await screen.findByRole('button', { name: 'Load more' }));
    await screen.findByText('bob');

    map = shareMap([{ ...eight }, { ...seven }]);
    fireEvent.click(screen.getByRole('button', { name: 'Load the map' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Load the map' })).toBeEnabled());
    const blocks = screen.getAllByRole('list');
    await waitFor(() =>
      expect(
        blocks.map((list) =>
          within(list)
            .queryAllByRole('listitem')
            .map((item) => item.textContent),
        ),
      ).toEqual([['Aann', 'Bbob'], ['Ccy']]),
    );
  });

  it('takes the focus to the summary after a load, but not from the search the user moved to meanwhile', async () => {
    const bridge = installBridge({ list_group_members: membersReply });
    render(<SharesPage />);
    const loadButton = screen.getByRole('button', { name: 'Load the map' });
    loadButton.focus();
    fireEvent.click(loadButton);
    await act(async () => bridge.last('list_share_map').resolve(mapWithShares()));
    const summary = await screen.findByRole('region', { name: 'Map summary' });
    await waitFor(() => expect(summary).toHaveFocus());

    // A reload of the whole server; the user goes on to the search and types while it reads.
    loadButton.focus();
    fireEvent.click(loadButton);
    const reload = bridge.last('list_share_map');
    const search = screen.getByLabelText('Search library, owner, target');
    search.focus();
    fireEvent.change(search, { target: { value: 'Bud' } });
    await act(async () => reload.resolve(mapWithShares()));
    expect(loadButton).toBeEnabled();
    expect(search).toHaveFocus();
    fireEvent.change(search, { target: { value: 'Budg' } });
    expect(search).toHaveValue('Budg');
    expect(screen.getByRole('region', { name: 'Map summary' })).not.toHaveFocus();
  });

  it('sorts, filters and opens rows of a long map that are not in the document, telling the full count', async () => {
    // 200 libraries in no order, each shared with one person, and a group share of the last.
    const libraries = Array.from({ length: 200 }, (_, index) => `lib ${String((index * 7) % 200).padStart(3, '0')}`);
    const rows = [
      ...libraries.map((name) => userRow(name, `${name}@x.test`, 'r')),
      groupRow('lib 199', 7, 'rw', 'Finance'),
    ];
    const bridge = await loadedPage({}, shareMap(rows));
    const table = () => screen.getByRole('table');
    const firstShown = () => within(screen.getAllByRole('row')[1]!).getAllByRole('cell')[0]!.textContent;
    expect(table()).toHaveAttribute('aria-rowcount', '202');
    expect(screen.getAllByRole('row').length).toBeLessThan(40);
    expect(firstShown()).toBe('lib 000');

    fireEvent.click(screen.getByRole('button', { name: /^Library/ }));
    expect(firstShown()).toBe('lib 199');
    fireEvent.change(screen.getByLabelText('Search library, owner, target'), { target: { value: 'LIB 19' } });
    expect(table()).toHaveAttribute('aria-rowcount', '12');
    fireEvent.change(screen.getByLabelText('Search library, owner, target'), { target: { value: '' } });
    expect(table()).toHaveAttribute('aria-rowcount', '202');

    // An opened group is a row of its own, and keeps what it read while it is scrolled away.
    fireEvent.click(screen.getByRole('button', { name: /^Finance/ }));
    await screen.findByText('Gail');
    expect(table()).toHaveAttribute('aria-rowcount', '203');
    scrollPage(150 * VIRTUAL_ITEM_SIZE);
    expect(screen.queryByText('lib 198')).toBeNull();
    expect(screen.getByText('Gail')).toBeInTheDocument();
    scrollPage(0);
    expect(screen.getByText('Gail')).toBeInTheDocument();
    expect(bridge.named('list_group_members')).toHaveLength(1);

    // Another sort brings the table's top back into the window.
    scrollPage(150 * VIRTUAL_ITEM_SIZE);
    fireEvent.click(screen.getByRole('button', { name: /^Library/ }));
    expect(window.scrollY).toBe(0);
  });

  it('names the report by the UTC day of the load, saves it, and notifies', async () => {
    const zone = process.env.TZ;
    process.env.TZ = 'Europe/Bucharest';
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-14T23:30:00Z'));
    try {
      const bridge = await loadedPage({
        'plugin:dialog|save': () => '/home/ada/report.xlsx',
        export_share_report: () => null,
      });
      fireEvent.click(screen.getByRole('button', { name: /Export/ }));
      await waitFor(() => expect(bridge.named('export_share_report')).toHaveLength(1));
      expect(bridge.last('plugin:dialog|save').args).toEqual({
        options: { defaultPath: 'permission-report-2025-03-14.xlsx' },
      });
      const { path, report } = bridge.last('export_share_report').args as { path: string; report: { sheets: [] } };
      expect(path).toBe('/home/ada/report.xlsx');
      expect(report.sheets.map((sheet: { name: string }) => sheet.name)).toEqual(['Shares', 'Grid', 'Coverage']);
      // The members were read before the report was built.
      expect(bridge.named('list_group_members')).toHaveLength(1);
      await waitFor(() =>
        expect(useFeedbackStore.getState().toasts[0]?.message).toBe('Saved to /home/ada/report.xlsx.'),
      );
    } finally {
      process.env.TZ = zone;
    }
  });

  it('says nothing when the dialog is cancelled, and shows why a save failed', async () => {
    let chosen: string | null = null;
    const bridge = await loadedPage({
      'plugin:dialog|save': () => chosen,
      export_share_report: () => {
        throw commandError('reportWriteFailed', 'Permission denied');
      },
    });
    const exportButton = screen.getByRole('button', { name: /Export/ });
    fireEvent.click(exportButton);
    await waitFor(() => expect(exportButton).toBeEnabled());
    await waitFor(() => expect(bridge.named('plugin:dialog|save')).toHaveLength(1));
    expect(bridge.named('export_share_report')).toHaveLength(0);
    expect(screen.queryByText(/The export failed/)).not.toBeInTheDocument();
    expect(useFeedbackStore.getState().toasts).toHaveLength(0);

    chosen = '/nope/report.xlsx';
    fireEvent.click(exportButton);
    expect(
      await screen.findByText('The export failed. The report could not be saved: Permission denied'),
    ).toBeInTheDocument();
    expect(useFeedbackStore.getState().toasts).toHaveLength(0);
    expect(exportButton).toBeEnabled();
  });

  it('draws the grid out of sight once the table is shown and the window idle, so that a switch only shows it', async () => {
    const bridge = await loadedPage();
    // The table's rows come first: the grid is not built with them.
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', '3');
    expect(buildAccessGrid).not.toHaveBeenCalled();
    const ahead = await screen.findByRole('region', { name: 'Grid', hidden: true });
    expect(screen.queryByRole('region', { name: 'Grid' })).not.toBeInTheDocument();
    expect(ahead.closest('[inert]')).not.toBeNull();
    expect(buildAccessGrid).toHaveBeenCalledTimes(1);

    // The switch brings the grid's box, drawn far down the page, up under the header.
    scrollPage(0);
    ahead.getBoundingClientRect = () => new DOMRect(0, 1200, 1000, 480);
    fireEvent.click(screen.getByRole('button', { name: 'Grid' }));
    expect(screen.getByRole('region', { name: 'Grid' })).toBe(ahead);
    expect(ahead.closest('[inert]')).toBeNull();
    expect(window.scrollY).toBe(1200 - VIEW_MARGIN_PX);
    expect(screen.queryByRole('table')).not.toBeInTheDocument();
    expect(buildAccessGrid).toHaveBeenCalledTimes(1);
    // The members the grid asks for on its first showing still build it again.
    await screen.findByRole('columnheader', { name: 'Gail' });
    expect(bridge.named('list_group_members')).toHaveLength(1);

    // Back at the table the grid goes, and comes back out of sight with its members.
    fireEvent.click(screen.getByRole('button', { name: 'Table' }));
    expect(screen.queryByRole('region', { name: 'Grid', hidden: true })).not.toBeInTheDocument();
    await screen.findByRole('region', { name: 'Grid', hidden: true });
    expect(screen.getByRole('columnheader', { name: 'Gail', hidden: true })).toBeInTheDocument();
  });

  it('switches between the map and the links, and keeps the choice', async () => {
    installBridge({ list_links: () => ({ links: [], count: 0, page: 1, perPage: 25 }) });
    const { unmount } = render(<SharesPage />);
    fireEvent.click(screen.getByRole('button', { name: 'Links' }));
    expect(screen.getByRole('button', { name: 'Links' })).toHaveAttribute('aria-pressed', 'true');
    await screen.findByText('No share links to show.');
    unmount();
    render(<SharesPage />);
    expect(screen.getByRole('button', { name: 'Links' })).toHaveAttribute('aria-pressed', 'true');
    await screen.findByText('No share links to show.');
    expect(screen.queryByRole('button', { name: 'Load the map' })).not.toBeInTheDocument();
    await screen.findByText('No share links to show.');
  });
});
