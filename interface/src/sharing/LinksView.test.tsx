import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { installBridge } from '@/test/fake-bridge';
import { linkDetailOf } from '@/test/links';
import { useLinksStore } from './links-store';
import { LinksView } from './LinksView';
import type { LinkRow } from './types';

const row = (token: string, change: Partial<LinkRow> = {}): LinkRow => ({
  name: `report ${token}.pdf`,
  token,
  creatorEmail: 'dora@x.hu',
  creatorName: '',
  ctime: '2025-01-01T10:00:00+00:00',
  viewCnt: 3,
  expireDate: null,
  isExpired: false,
  ...change,
});

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useLinksStore.getState().reset();
  useFeedbackStore.getState().reset();
});

describe('LinksView', () => {
  it('sorts through the server, opens one row at a time and reads its details on every opening', async () => {
    const bridge = installBridge({
      list_links: (args) => ({
        links: [row('a'), row('b', { isExpired: true })],
        count: 26,
        page: args.page,
        perPage: 25,
      }),
      get_link: (args) =>
        linkDetailOf(String(args.token), { repoName: '', path: '/report.pdf', objName: 'report.pdf', isDir: null }),
    });
    render(<LinksView />);
    await screen.findByText('report a.pdf');
    expect(screen.getByText('Page 1 of 2')).toBeInTheDocument();
    expect(screen.getByText('Expired')).toBeInTheDocument();
    expect(screen.getAllByText('dora@x.hu')).toHaveLength(2);
    fireEvent.change(screen.getByLabelText('Sort'), { target: { value: 'ctime' } });
    await waitFor(() => expect(bridge.named('list_links')).toHaveLength(2));
    fireEvent.change(screen.getByLabelText('Sort direction'), { target: { value: 'asc' } });
    await waitFor(() => expect(bridge.named('list_links')).toHaveLength(3));
    fireEvent.change(screen.getByLabelText('Sort'), { target: { value: '' } });
    await waitFor(() => expect(bridge.named('list_links')).toHaveLength(4));
    expect(bridge.named('list_links').map((call) => [call.args.orderBy, call.args.direction])).toEqual([
      [null, null],
      ['ctime', 'desc'],
      ['ctime', 'asc'],
      [null, null],
    ]);
    expect(screen.queryByLabelText('Sort direction')).not.toBeInTheDocument();

    const [openA, openB] = await waitFor(() => [
      screen.getByRole('button', { name: 'Details', description: 'report a.pdf' }),
      screen.getByRole('button', { name: 'Details', description: 'report b.pdf' }),
    ]);
    fireEvent.click(openA as HTMLElement);
    await screen.findByText('https://x/d/a/');
    expect(screen.getByText('—')).toBeInTheDocument();
    expect(screen.queryByText('Kind')).not.toBeInTheDocument();
    fireEvent.click(openB as HTMLElement);
    await screen.findByText('https://x/d/b/');
    expect(screen.queryByText('https://x/d/a/')).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Hide', description: 'report b.pdf' }));
    fireEvent.click(screen.getByRole('button', { name: 'Details', description: 'report b.pdf' }));
    await screen.findByText('https://x/d/b/');
    expect(bridge.named('get_link').map((call) => call.args.token)).toEqual(['a', 'b', 'b']);
  });

  it('announces its loading rows as a busy status, labelled as loading', async () => {
    const bridge = installBridge();
    render(<LinksView />);
    const loading = await screen.findByRole('status', { name: 'Loading…' });
    expect(loading).toHaveAttribute('aria-busy', 'true');
    bridge.open('list_links')[0]!.resolve({ links: [row('a')], count: 1, page: 1, perPage: 25 });
    await screen.findByText('report a.pdf');
    expect(screen.queryByRole('status', { name: 'Loading…' })).not.toBeInTheDocument();
  });

  it('revokes after a confirmation, reads the page again, steps back when it is empty, then notifies', async () => {
    let remaining = [row('last')];
    const bridge = installBridge({
      list_links: (args) =>
        args.page === 3
          ? { links: remaining, count: 50 + remaining.length, page: 3, perPage: 25 }
          : { links: [row('p2')], count: 50, page: args.page, perPage: 25 },
      revoke_link: () => {
        remaining = [];
        return null;
      },
    });
    useLinksStore.setState({ page: 3 });
    render(<LinksView />);
    fireEvent.click(await screen.findByRole('button', { name: 'Revoke', description: 'report last.pdf' }));
    const panel = screen.getByRole('group', { name: 'Revoke link' });
    expect(within(panel).getByText('Created by: dora@x.hu')).toBeInTheDocument();
    fireEvent.click(within(panel).getByRole('button', { name: 'Revoke it' }));
    await screen.findByText('report p2.pdf');
    expect(bridge.named('revoke_link')[0]?.args).toEqual({ kind: 'share', token: 'last' });
    expect(bridge.named('list_links').map((call) => call.args.page)).toEqual([3, 3, 2]);
    await waitFor(() => expect(useFeedbackStore.getState().toasts[0]?.message).toBe('Link revoked.'));
  });
});
