import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import type { GroupDto } from '@/groups/types';
import { userOf } from '@/test/accounts';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import type { UserDto } from '@/users/types';
import { BulkGroupPicker } from './BulkGroupPicker';
import { BulkUserPicker } from './BulkUserPicker';

const account = (index: number, change: Partial<UserDto> = {}): UserDto =>
  userOf(`u${index}@x.test`, { name: `User ${index}`, ...change });
const accounts = Array.from({ length: 150 }, (_, index) => account(index));
const listUsers = (args: Record<string, unknown>) => {
  const page = args.page as number;
  return { users: accounts.slice((page - 1) * 100, page * 100), totalCount: accounts.length, page, perPage: 100 };
};
const group = (id: number, name: string, owner = 'o@x.test', ownerName = ''): GroupDto => ({
  id,
  name,
  owner,
  ownerName,
  createdAt: null,
});

// How many rows the list offers, as a screen reader is told it: only those in view are drawn.
const offered = () => Number(document.querySelector('ul > li')?.getAttribute('aria-setsize') ?? 0);
const search = (label: string, text: string) =>
  fireEvent.change(screen.getByRole('searchbox', { name: label }), { target: { value: text } });

beforeEach(() => i18n.changeLanguage('en'));

describe('BulkUserPicker', () => {
  it('appends the next page, and a search afterwards replaces the rows and offers no more', async () => {
    const bridge = installBridge({ list_users: listUsers, search_users: () => [account(7), account(70)] });
    render(<BulkUserPicker selected="u3@x.test" onSelect={() => {}} />);
    await waitFor(() => expect(offered()).toBe(100));
    expect(screen.getByText('User 3').closest('button')).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(screen.getByText('Load more'));
    await waitFor(() => expect(offered()).toBe(150));
    expect(screen.queryByText('Load more')).toBeNull();

    search('Search accounts', '  user 7 ');
    await waitFor(() => expect(offered()).toBe(2));
    expect(bridge.last('search_users').args).toEqual({ query: 'user 7' });
    expect(screen.queryByText('Load more')).toBeNull();

    search('Search accounts', '   ');
    await waitFor(() => expect(offered()).toBe(100));
    expect(bridge.named('list_users').map((call) => call.args)).toEqual([
      { page: 1, perPage: 100 },
      { page: 2, perPage: 100 },
      { page: 1, perPage: 100 },
    ]);
    expect(bridge.named('search_users')).toHaveLength(1);
  }, 20_000);

  it('announces its loading rows while a page is read, in place of the rows', async () => {
    const reply = deferred<unknown>();
    installBridge({ list_users: () => reply.promise });
    render(<BulkUserPicker selected={null} onSelect={() => {}} />);
    expect(await screen.findByRole('status', { name: 'Loading…' })).toHaveAttribute('aria-busy', 'true');
    expect(offered()).toBe(0);
    reply.resolve(listUsers({ page: 1 }));
    await waitFor(() => expect(offered()).toBe(100));
    expect(screen.queryByRole('status', { name: 'Loading…' })).toBeNull();
  });

  it('lets only the newest request write: a slow older search is dropped', async () => {
    const slow = deferred<UserDto[]>();
    installBridge({
      list_users: listUsers,
      search_users: (args) => (args.query === 'a' ? slow.promise : [account(2, { name: 'Newest' })]),
    });
    render(<BulkUserPicker selected={null} onSelect={() => {}} />);
    search('Search accounts', 'a');
    search('Search accounts', 'ab');
    expect(await screen.findByText('Newest')).toBeInTheDocument();
    slow.resolve([account(1, { name: 'Stale' })]);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.queryByText('Stale')).toBeNull();
    expect(screen.getByText('Newest')).toBeInTheDocument();
  });

  it('leaves out the excluded accounts, says "No match." when nothing is left, and marks inactive ones', async () => {
    const onSelect = vi.fn();
    installBridge({
      list_users: () => ({ users: [account(1, { isActive: false, contactEmail: 'one@real.test' })], totalCount: 1 }),
      search_users: () => [account(5)],
    });
    render(<BulkUserPicker selected={null} onSelect={onSelect} exclude={new Set(['u5@x.test'])} />);
    const row = (await screen.findByText('User 1')).closest('button')!;
    expect(row).toHaveTextContent('one@real.test');
    expect(row).toHaveTextContent('Inactive');
    fireEvent.click(row);
    expect(onSelect).toHaveBeenCalledWith(expect.objectContaining({ email: 'u1@x.test' }));
    search('Search accounts', 'five');
    expect(await screen.findByText('No match.')).toBeInTheDocument();
  });

  it('empties the rows on a failed page and shows why', async () => {
    let fail = false;
    installBridge({
      list_users: (args) => {
        if (fail) throw commandError('network', 'connection reset');
        return listUsers(args);
      },
    });
    render(<BulkUserPicker selected={null} onSelect={() => {}} />);
    await waitFor(() => expect(offered()).toBe(100));
    fail = true;
    fireEvent.click(screen.getByText('Load more'));
    expect(await screen.findByRole('alert')).toHaveTextContent('connection reset');
    expect(offered()).toBe(0);
    expect(screen.queryByText('No match.')).toBeNull();
  }, 20_000);
});

describe('BulkGroupPicker', () => {
  it('pages by the next-page flag, searches unpaged, and reports clicks for the caller to toggle', async () => {
    const onToggle = vi.fn();
    const bridge = installBridge({
      list_groups: (args) =>
        args.page === 1
          ? { groups: [group(1, 'Alpha', 'a@x.test', 'Ann')], hasNextPage: true, currentPage: 1, perPage: 100 }
          : { groups: [group(2, 'Beta', 'b@x.test')], hasNextPage: false, currentPage: 2, perPage: 100 },
      search_groups: () => [group(2, 'Beta', 'b@x.test')],
    });
    const { rerender } = render(<BulkGroupPicker selected={new Map()} onToggle={onToggle} />);
    expect(await screen.findByText('Ann')).toBeInTheDocument();
    expect(screen.getByText('0 groups selected')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Load more'));
    expect(await screen.findByText('b@x.test')).toBeInTheDocument();
    expect(screen.getByText('Alpha')).toBeInTheDocument();
    expect(screen.queryByText('Load more')).toBeNull();
    expect(bridge.named('list_groups').map((call) => call.args)).toEqual([
      { page: 1, perPage: 100 },
      { page: 2, perPage: 100 },
    ]);

    fireEvent.click(screen.getByText('Beta'));
    expect(onToggle).toHaveBeenLastCalledWith(group(2, 'Beta', 'b@x.test'));
    rerender(<BulkGroupPicker selected={new Map([[2, 'Beta']])} onToggle={onToggle} />);
    expect(screen.getByText('Beta').closest('button')).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByText('1 group selected')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Beta'));
    expect(onToggle).toHaveBeenCalledTimes(2);

    search('Search groups', 'bet');
    await waitFor(() => expect(offered()).toBe(1));
    expect(bridge.last('search_groups').args).toEqual({ query: 'bet' });
    expect(screen.queryByText('Load more')).toBeNull();
  });
});
