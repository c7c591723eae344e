import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import type { UserGroupDto } from '@/groups/types';
import { i18n } from '@/i18n';
import { commandError, installBridge } from '@/test/fake-bridge';
import { scrollPage, VIRTUAL_ITEM_SIZE } from '@/test/virtual-layout';
import { AddUserToGroupPanel } from './AddUserToGroupPanel';
import { UserGroupsSection } from './UserGroupsSection';

const groupOf = (id: number, name: string, role: UserGroupDto['role'] = 'Member'): UserGroupDto => ({
  id,
  name,
  owner: 'olga@x.test',
  ownerName: 'Olga',
  createdAt: null,
  role,
});

const section = () => within(screen.getByRole('region', { name: 'Groups' }));
const show = (email = 'bob@x.test') => (
  <UserGroupsSection email={email} grants={new Map([[3, 2]])} unknownGroupIds={new Set()} />
);

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('UserGroupsSection', () => {
  it("lists the account's groups, keeps a slow reply for a former account out, and shows a failed read", async () => {
    const bridge = installBridge();
    const view = render(show());
    expect(section().getByText('Loading groups…')).toBeInTheDocument();
    view.rerender(show('cy@x.test'));
    await act(async () =>
      bridge.named('list_user_groups')[1]!.resolve([groupOf(3, 'Sales'), groupOf(4, 'Ops', 'Owner')]),
    );
    await act(async () => bridge.named('list_user_groups')[0]!.resolve([groupOf(9, 'Former')]));
    expect(section().getByText('Sales')).toBeInTheDocument();
    expect(section().queryByText('Former')).not.toBeInTheDocument();
    expect(section().getByText('grants 2 libraries')).toBeInTheDocument();
    expect(section().getByText('The owner cannot be removed from their own group.')).toBeInTheDocument();

    view.rerender(show('dan@x.test'));
    await act(async () => bridge.named('list_user_groups')[2]!.reject(commandError('databaseError', 'locked')));
    expect(section().getByText('Database error: locked')).toBeInTheDocument();
    expect(section().queryByText('Sales')).not.toBeInTheDocument();
    expect(section().queryByText('This user is not a member of any group.')).not.toBeInTheDocument();
  });

  it('reads the list again after a removal and after its undo; a refusal stays until the next read', async () => {
    let member = true;
    let refuse = true;
    const bridge = installBridge({
      list_user_groups: () => (member ? [groupOf(3, 'Sales', 'Admin')] : []),
      remove_user_from_group: () => {
        if (refuse) throw commandError('databaseError', 'refused');
        member = false;
        return null;
      },
      add_user_to_group: () => {
        member = true;
        return null;
      },
      set_group_member_admin: () => null,
    });
    render(show());
    fireEvent.click(await section().findByRole('button', { name: 'Remove', description: 'Sales' }));
    expect(await section().findByText('Database error: refused')).toBeInTheDocument();
    expect(bridge.named('list_user_groups')).toHaveLength(1);

    refuse = false;
    fireEvent.click(section().getByRole('button', { name: 'Remove', description: 'Sales' }));
    expect(await section().findByText('This user is not a member of any group.')).toBeInTheDocument();
    expect(section().queryByText('Database error: refused')).not.toBeInTheDocument();
    const toast = useFeedbackStore.getState().toasts[0]!;
    expect(toast.message).toBe('bob@x.test removed from Sales — access gained through it is gone.');

    await act(async () => toast.undo!.run());
    await waitFor(() => expect(section().getByText('Sales')).toBeInTheDocument());
    expect(bridge.named('set_group_member_admin')[0]?.args).toMatchObject({ groupId: 3, isAdmin: true });
    expect(bridge.named('list_user_groups')).toHaveLength(3);
  });

  it.each([
    [
      'rows stand whose only control removes: the Add to group after the list',
      [groupOf(3, 'Sales'), groupOf(10, 'Ops'), groupOf(4, 'Own', 'Owner')],
      () => section().getByRole('button', { name: 'Add to group' }),
    ],
    [
      'none is left: the notice that stands where the list was',
      [groupOf(3, 'Sales')],
      () => section().getByText('This user is not a member of any group.'),
    ],
  ])('after a removal takes the focus to a control that does not remove; once %s', async (_, before, expected) => {
    let groups = before;
    installBridge({
      list_user_groups: () => groups,
      remove_user_from_group: ({ groupId }) => {
        groups = groups.filter((group) => group.id !== groupId);
        return null;
      },
    });
    render(show());
    const remove = await section().findByRole('button', { name: 'Remove', description: 'Sales' });
    remove.focus();
    fireEvent.click(remove);
    await waitFor(() => expect(section().queryByText('Sales')).not.toBeInTheDocument());
    await waitFor(() => expect(document.activeElement).toBe(expected()));
  });

  it('renders a long list only in view, telling screen readers the full count and each place', async () => {
    const groups = Array.from({ length: 400 }, (_, index) => groupOf(index + 1, `Team ${index + 1}`));
    installBridge({ list_user_groups: () => groups });
    render(show());
    await section().findByText('Team 1');
    const table = section().getByRole('table');
    expect(table).toHaveAttribute('aria-rowcount', '401');
    expect(section().getAllByRole('row').length).toBeLessThan(40);
    // Past the end, as rows not yet measured are guessed taller than they are; the page scrolls the rows.
    scrollPage(500 * VIRTUAL_ITEM_SIZE);
    expect(section().getByText('Team 400').closest('tr')).toHaveAttribute('aria-rowindex', '401');
    expect(section().queryByText('Team 1')).toBeNull();
    expect(section().getByRole('button', { name: 'Remove', description: 'Team 400' })).toBeEnabled();
  });
});

describe('AddUserToGroupPanel', () => {
  const panel = () => within(screen.getByRole('group', { name: 'Add to group' }));
  const field = () => panel().getByRole('textbox', { name: 'Search for a group by name' });
  const searchFor = (text: string) => {
    fireEvent.change(field(), { target: { value: text } });
    fireEvent.keyDown(field(), { key: 'Enter' });
  };
  const open = (onDone = vi.fn()) => {
    render(<AddUserToGroupPanel email="bob@x.test" memberGroupIds={new Set([3])} onDone={onDone} onCancel={vi.fn()} />);
    return onDone;
  };

  it('searches the trimmed text, busy until the reply, and marks the groups the account is in', async () => {
    const bridge = installBridge();
    open();
    expect(panel().getByRole('heading', { name: 'Add to group' })).toHaveFocus();
    searchFor('   ');
    expect(bridge.calls).toHaveLength(0);
    field().focus();
    searchFor(' Sal ');
    expect(bridge.last('search_groups').args).toEqual({ query: 'Sal' });
    // While it searches the field takes no typing but keeps the focus of the Enter that started it.
    expect(field()).toHaveAttribute('aria-disabled', 'true');
    expect(field()).toHaveAttribute('readonly');
    expect(field()).toHaveFocus();
    await act(async () => bridge.last('search_groups').resolve([groupOf(3, 'Sales'), groupOf(5, 'Sailing')]));
    expect(field()).not.toHaveAttribute('readonly');
    expect(field()).toHaveFocus();
    expect(panel().getByText('Already a member')).toBeInTheDocument();
    expect(panel().getAllByRole('button', { name: 'Add to group' })).toHaveLength(1);
    searchFor('none');
    await act(async () => bridge.last('search_groups').resolve([]));
    expect(panel().getByText('No group matches.')).toBeInTheDocument();
  });

  it('takes the results away on a failed search, and adds with a notice', async () => {
    const bridge = installBridge({ add_user_to_group: () => null });
    const onDone = open();
    searchFor('Sa');
    await act(async () => bridge.last('search_groups').resolve([groupOf(5, 'Sailing')]));
    searchFor('Sb');
    await act(async () => bridge.last('search_groups').reject(commandError('networkError', 'down')));
    expect(panel().getByRole('alert')).toBeInTheDocument();
    expect(panel().queryByText('Sailing')).not.toBeInTheDocument();

    searchFor('Sa');
    await act(async () => bridge.last('search_groups').resolve([groupOf(5, 'Sailing')]));
    expect(panel().queryByRole('alert')).not.toBeInTheDocument();
    fireEvent.click(panel().getByRole('button', { name: 'Add to group', description: 'Sailing' }));
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(bridge.last('add_user_to_group').args).toEqual({ groupId: 5, email: 'bob@x.test' });
    expect(useFeedbackStore.getState().toasts.map((toast) => toast.message)).toEqual(['bob@x.test added to Sailing.']);
  });
});
