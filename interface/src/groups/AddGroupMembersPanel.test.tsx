import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import { AddGroupMembersPanel } from './AddGroupMembersPanel';
import { commandError, deferred, installBridge, type Routes } from '@/test/fake-bridge';

const account = (index: number) => ({
  email: `u${index}@x.test`,
  name: `User ${index}`,
  contactEmail: null,
  isActive: true,
});
const accounts = Array.from({ length: 250 }, (_, index) => account(index));
const membersOf = (emails: string[]) => ({
  groupId: 1,
  groupName: 'g',
  members: emails.map((email) => ({
    email,
    name: '',
    contactEmail: null,
    loginId: '',
    isAdmin: false,
    role: 'Member',
  })),
  hasNext: false,
  totalCount: emails.length,
});

function open(routes: Routes) {
  const bridge = installBridge({
    list_users: (args) => {
      const page = args.page as number;
      return { users: accounts.slice((page - 1) * 100, page * 100), totalCount: 250, page, perPage: 100 };
    },
    ...routes,
  });
  const onDone = vi.fn();
  const onAdded = vi.fn();
  render(<AddGroupMembersPanel groupId={1} onAdded={onAdded} onDone={onDone} onCancel={() => {}} />);
  return { bridge, onAdded, onDone };
}

// How many accounts the list offers, as a screen reader is told it: only those in view are drawn.
const offered = () =>
  Number(document.querySelector('ul[aria-label="Pick from list"] > li')?.getAttribute('aria-setsize') ?? 0);
const rowOf = (name: string) => screen.getByText(name).closest('button')!;

beforeEach(() => i18n.changeLanguage('en'));

describe('AddGroupMembersPanel', () => {
  it('offers accounts that are not members, loads more until all 250 are read, and adds the picked ones', async () => {
    const { bridge } = open({
      list_group_members: () => membersOf(['u0@x.test']),
      add_group_members: (args) => ({
        success: [],
        failed: (args.emails as string[]).map((email) => ({ email, errorMsg: 'No such user.' })),
      }),
    });
    await waitFor(() => expect(offered()).toBe(99));
    for (const expected of [199, 249]) {
      fireEvent.click(screen.getByText('Load more'));
      await waitFor(() => expect(offered()).toBe(expected));
    }
    expect(screen.queryByText('Load more')).toBeNull();
    expect(bridge.named('list_users').map((call) => call.args)).toEqual(
      [1, 2, 3].map((page) => ({ page, perPage: 100 })),
    );

    fireEvent.click(rowOf('User 5'));
    fireEvent.click(rowOf('User 2'));
    expect(rowOf('User 5')).toHaveAttribute('aria-pressed', 'true');
    expect(rowOf('User 5')).toHaveAccessibleName('User 5 u5@x.test');
    fireEvent.click(screen.getByText('Add 2 members'));
    expect(await screen.findByText('0 added')).toBeInTheDocument();
    expect(bridge.named('add_group_members')[0]!.args).toEqual({ groupId: 1, emails: ['u5@x.test', 'u2@x.test'] });
    expect(screen.getByText('2 could not be added')).toBeInTheDocument();
    expect(screen.getByText('u5@x.test').parentElement).toHaveTextContent('u5@x.test — No such user.');
  });

  it('after a failed page offers "Load more" again, which asks that page to follow the rows before it', async () => {
    let fail = false;
    const { bridge } = open({
      list_group_members: () => membersOf([]),
      list_users: (args) => {
        if (fail) throw commandError('network', 'connection reset');
        const page = args.page as number;
        return { users: accounts.slice((page - 1) * 100, page * 100), totalCount: 250, page, perPage: 100 };
      },
    });
    await waitFor(() => expect(offered()).toBe(100));
    fail = true;
    fireEvent.click(screen.getByText('Load more'));
    expect(await screen.findByRole('alert')).toHaveTextContent('connection reset');
    expect(offered()).toBe(0);
    fail = false;
    fireEvent.click(screen.getByText('Load more'));
    await waitFor(() => expect(offered()).toBe(200));
    expect(bridge.named('list_users').map((call) => call.args.page)).toEqual([1, 2, 2]);
  });

  it('warns when the walk of the members stops at its limit, and offers the members it did not reach', async () => {
    // Every page says another follows, so the walk stops before the page that holds u1.
    const { bridge } = open({
      list_group_members: (args) => ({
        ...membersOf(args.page === 1 ? ['u0@x.test'] : args.page === 51 ? ['u1@x.test'] : []),
        hasNext: true,
        totalCount: null,
      }),
    });
    expect(
      await screen.findByText(
        'The group has more members than this view can check, so a few of them may still appear below.',
      ),
    ).toBeInTheDocument();
    await waitFor(() => expect(offered()).toBe(99));
    expect(screen.queryByText('User 0')).toBeNull();
    expect(rowOf('User 1')).toBeInTheDocument();
    expect(bridge.named('list_group_members')).toHaveLength(50);
  });

  it('announces its loading rows while the accounts are read', async () => {
    const reply = deferred<unknown>();
    open({ list_users: () => reply.promise, list_group_members: () => membersOf([]) });
    expect(await screen.findByRole('status', { name: 'Loading…' })).toHaveAttribute('aria-busy', 'true');
    reply.resolve({ users: accounts.slice(0, 3), totalCount: 3, page: 1, perPage: 100 });
    await waitFor(() => expect(offered()).toBe(3));
    expect(screen.queryByRole('status', { name: 'Loading…' })).toBeNull();
  });

  it('says when every match is already a member, and when nothing matches', async () => {
    open({
      list_group_members: () => membersOf(['u7@x.test']),
      search_users: (args) => (args.query === 'u7' ? [account(7)] : []),
    });
    fireEvent.change(screen.getByRole('searchbox', { name: 'Name or email address' }), { target: { value: ' u7 ' } });
    expect(await screen.findByText('Everyone matching this is already in the group.')).toBeInTheDocument();
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'zed' } });
    expect(await screen.findByText('No user matches “zed”.')).toBeInTheDocument();
  });

  it('opens on its title, and gives the focus back to the Add members that opened it as it closes', async () => {
    installBridge({
      list_users: () => ({ users: [], totalCount: 0, page: 1, perPage: 100 }),
      list_group_members: () => membersOf([]),
    });
    function Host() {
      const [shown, setShown] = useState(false);
      return shown ? (
        <AddGroupMembersPanel
          groupId={1}
          onAdded={() => {}}
          onDone={() => setShown(false)}
          onCancel={() => setShown(false)}
        />
      ) : (
        <button type="button" onClick={() => setShown(true)}>
          Add members
        </button>
      );
    }
    render(<Host />);
    const opener = screen.getByRole('button', { name: 'Add members' });
    opener.focus();
    fireEvent.click(opener);
    expect(screen.getByRole('heading', { name: 'Add members' })).toHaveFocus();
    fireEvent.click(await screen.findByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Add members' })).toHaveFocus());
  });

  it('drops a search reply a newer search overtook, and keeps the picks when the add fails', async () => {
    const replies = new Map<string, ReturnType<typeof deferred<unknown>>>();
    const { bridge } = open({
      list_group_members: () => membersOf([]),
      search_users: (args) => {
        const reply = deferred<unknown>();
        replies.set(args.query as string, reply);
        return reply.promise;
      },
      add_group_members: () => {
        throw commandError('network', 'connection reset');
      },
    });
    await waitFor(() => expect(offered()).toBe(100));
    const search = screen.getByRole('searchbox', { name: 'Name or email address' });
    fireEvent.change(search, { target: { value: 'old' } });
    fireEvent.change(search, { target: { value: 'new' } });
    replies.get('new')!.resolve([account(2)]);
    await waitFor(() => expect(offered()).toBe(1));
    replies.get('old')!.resolve([account(7), account(8)]);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(offered()).toBe(1);
    expect(screen.queryByText('User 7')).toBeNull();

    fireEvent.click(rowOf('User 2'));
    fireEvent.click(screen.getByText('Add 1 member'));
    expect(await screen.findByRole('alert')).toHaveTextContent('connection reset');
    expect(rowOf('User 2')).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByText('Add 1 member').closest('button')).toBeEnabled();
    expect(bridge.named('add_group_members')).toHaveLength(1);
  });

  it('points to paste mode when the members cannot be read; pasting sends the trimmed lines', async () => {
    const { bridge, onAdded, onDone } = open({
      list_group_members: () => {
        throw commandError('groupNotFound');
      },
      add_group_members: () => ({ success: membersOf(['a@x.test']).members, failed: [] }),
    });
    expect(await screen.findByRole('alert')).toHaveTextContent(
      "The group's members could not be loaded, so this list cannot leave them out. Use the paste mode instead. This group no longer exists on the server.",
    );
    fireEvent.click(screen.getByRole('radio', { name: 'Paste addresses' }));
    const add = screen.getByRole('button', { name: 'Add members' });
    const box = screen.getByLabelText('One email address per line.');
    fireEvent.change(box, { target: { value: ' \n  ' } });
    expect(add).toBeDisabled();
    fireEvent.change(box, { target: { value: 'a@x.test\r\n\n b@x.test ' } });
    add.focus();
    fireEvent.click(add);
    // The members are read again as soon as some were added, and the outcome's OK takes the focus of
    // the button it replaced.
    const ok = await screen.findByRole('button', { name: 'OK' });
    expect(ok).toHaveFocus();
    expect(onAdded).toHaveBeenCalledTimes(1);
    expect(onDone).not.toHaveBeenCalled();
    fireEvent.click(ok);
    expect(bridge.named('add_group_members')[0]!.args).toEqual({ groupId: 1, emails: ['a@x.test', 'b@x.test'] });
    expect(onDone).toHaveBeenCalledTimes(1);
  });
});
