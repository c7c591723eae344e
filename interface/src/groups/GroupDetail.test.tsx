import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, installBridge, type Routes } from '@/test/fake-bridge';
import { GroupDetail } from './GroupDetail';
import { useGroupsStore } from './store';
import type { GroupDto } from './types';

const group: GroupDto = { id: 4, name: 'Sales', owner: 'olga@x.test', ownerName: 'Olga', createdAt: null };
const member = (index: number) => ({
  email: `m${index}@x.test`,
  name: `Member ${index}`,
  contactEmail: null,
  loginId: '',
  isAdmin: false,
  role: index === 0 ? 'Owner' : 'Member',
});

/** `droppedReads` numbers the members reads that fail (1 is the first), as a lost connection would. */
function serve(
  total: number,
  { withTotal = true, name = 'Sales', failing = [] as string[], droppedReads = [] as number[] } = {},
) {
  let reads = 0;
  const routes: Routes = {
    list_group_members: (args) => {
      reads += 1;
      if (droppedReads.includes(reads)) throw commandError('network', 'connection reset');
      const page = args.page as number;
      const members = Array.from({ length: total }, (_, index) => member(index)).slice((page - 1) * 50, page * 50);
      return { groupId: 4, groupName: name, members, hasNext: page * 50 < total, totalCount: withTotal ? total : null };
    },
    list_group_libraries: () => [
      { repoId: 'r1', name: 'Plans', size: 1500, sharedByName: 'Olga', permission: 'rw', encrypted: true },
      { repoId: 'r2', name: 'Odd', size: 0, sharedByName: 'Olga', permission: 'cloud-edit', encrypted: false },
    ],
    count_group_libraries: () => 2,
    set_group_member_admin: (args) => ({ ...member(3), isAdmin: args.isAdmin }),
    transfer_group_owner: (args) => ({ ...group, owner: args.newOwner, ownerName: 'Nina' }),
    delete_group: () => null,
    list_groups: () => ({ groups: [], hasNextPage: false, currentPage: 1, perPage: 25 }),
  };
  for (const command of failing) {
    routes[command] = () => {
      throw commandError('databaseError', 'locked');
    };
  }
  return installBridge(routes);
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('GroupDetail', () => {
  it('pages members by 50 with load more, and a change brings back page 1 alone', async () => {
    serve(120);
    render(<GroupDetail group={group} onBack={() => {}} />);
    // Text queries: role queries over a hundred rows are slow in the test DOM.
    expect(await screen.findByText('50 of 120 members')).toBeInTheDocument();
    expect(screen.getByText('120 members')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Load more'));
    expect(await screen.findByText('100 of 120 members')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Load more'));
    expect(await screen.findByText('120 of 120 members')).toBeInTheDocument();
    expect(screen.queryByText('Load more')).toBeNull();
    // Every loaded member is counted for screen readers; only those in view are drawn.
    const members = within(screen.getByRole('region', { name: 'Members' }));
    expect(members.getByRole('table')).toHaveAttribute('aria-rowcount', '121');
    expect(members.getAllByRole('row').length).toBeLessThan(40);
    expect(screen.queryByText('Member 119')).toBeNull();

    // The owner's row is protected; another row's change reloads page 1.
    const ownerRow = screen.getByText('Member 0').closest('tr')!;
    expect(within(ownerRow).queryAllByRole('button')).toHaveLength(0);
    expect(
      within(ownerRow).getByText('The owner cannot be removed or demoted. Transfer ownership instead.'),
    ).toBeInTheDocument();
    fireEvent.click(
      within(screen.getByText('Member 3').closest('tr')!).getByRole('button', {
        name: 'Make admin',
        description: 'Member 3',
      }),
    );
    expect(await screen.findByText('50 of 120 members')).toBeInTheDocument();
  });

  it.each([
    {
      size: '100 without a count',
      total: 100,
      withTotal: false,
      first: '50 members',
      failed: '0 members',
      more: '100 of 100 members',
    },
    {
      size: '120 with a count',
      total: 120,
      withTotal: true,
      first: '50 of 120 members',
      failed: '0 of 120 members',
      more: '100 of 120 members',
    },
  ])(
    'a group of $size: after a failed reload, load more reads page 1 again',
    async ({ total, withTotal, first, failed, more }) => {
      const heading = (name: string) => screen.findByRole('heading', { name });
      serve(total, { withTotal, droppedReads: [2] });
      render(<GroupDetail group={group} onBack={() => {}} />);
      expect(await heading(first)).toBeInTheDocument();
      fireEvent.click(
        within(screen.getByText('Member 3').closest('tr')!).getByRole('button', {
          name: 'Make admin',
          description: 'Member 3',
        }),
      );
      expect(await heading(failed)).toBeInTheDocument();
      expect(screen.getByText(/connection reset/)).toBeInTheDocument();
      // The change itself went through, so its notice stands beside the failed reload.
      expect(useFeedbackStore.getState().toasts).toHaveLength(1);

      fireEvent.click(screen.getByText('Load more'));
      expect(await heading(first)).toBeInTheDocument();
      expect(screen.getByText('Member 0')).toBeInTheDocument();
      expect(screen.queryByText(/connection reset/)).toBeNull();
      fireEvent.click(screen.getByText('Load more'));
      expect(await heading(more)).toBeInTheDocument();
      expect(within(screen.getByRole('region', { name: more })).getByRole('table')).toHaveAttribute(
        'aria-rowcount',
        '101',
      );
    },
  );

  it('without a total counts the members loaded once no page is left; lists the libraries with their access', async () => {
    serve(3, { withTotal: false });
    render(<GroupDetail group={group} onBack={() => {}} />);
    expect(await screen.findByRole('heading', { name: '3 of 3 members' })).toBeInTheDocument();
    expect(screen.getByText('Members').nextElementSibling).toHaveTextContent('3');
    const libraries = screen.getByRole('region', { name: 'Libraries' });
    expect(await within(libraries).findByText('Read and write')).toBeInTheDocument();
    expect(within(libraries).getByText("The server's own permission: cloud-edit")).toBeInTheDocument();
    expect(within(libraries).getByText('Encrypted')).toBeInTheDocument();
    expect(screen.getByText('2 libraries')).toBeInTheDocument();
  });

  it('after a transfer shows the new owner at once; deleting takes the exact current name', async () => {
    const onBack = vi.fn();
    const refresh = vi.spyOn(useGroupsStore.getState(), 'refresh');
    serve(2, { name: 'Sales EU' });
    render(<GroupDetail group={group} onBack={onBack} />);
    await screen.findByRole('heading', { name: '2 of 2 members' });

    fireEvent.click(screen.getByRole('button', { name: 'Transfer ownership' }));
    const transfer = screen.getByRole('form', { name: 'Transfer ownership' });
    fireEvent.change(within(transfer).getByLabelText('New owner email address'), {
      target: { value: ' nina@x.test ' },
    });
    fireEvent.click(within(transfer).getByRole('button', { name: 'Transfer ownership' }));
    expect(await screen.findByText('Nina')).toBeInTheDocument();
    expect(useFeedbackStore.getState().toasts[0]?.message).toBe('Nina is the new owner.');

    fireEvent.click(screen.getByRole('button', { name: 'Delete group' }));
    const panel = screen.getByRole('region', { name: 'Delete group' });
    expect(await within(panel).findByText(/2 libraries will be deleted with it\./)).toBeInTheDocument();
    const field = within(panel).getByLabelText(/Type the group name to confirm/);
    expect(field).toHaveAccessibleDescription(
      'Type the name exactly as shown above: capital letters and spaces count.',
    );
    const confirm = within(panel).getByRole('button', { name: 'Delete group' });
    for (const typed of ['sales eu', 'Sales EU ', 'Sales']) {
      fireEvent.change(field, { target: { value: typed } });
      expect(confirm).toBeDisabled();
    }
    fireEvent.change(field, { target: { value: 'Sales EU' } });
    fireEvent.click(confirm);
    await waitFor(() => expect(onBack).toHaveBeenCalledTimes(1));
    expect(useFeedbackStore.getState().toasts[1]?.message).toBe('Sales EU deleted.');
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it('shows a failed library list in its section, and a failed count as the warning without it', async () => {
    serve(2, { failing: ['list_group_libraries', 'count_group_libraries'] });
    render(<GroupDetail group={group} onBack={() => {}} />);
    const libraries = screen.getByRole('region', { name: 'Libraries' });
    expect(await within(libraries).findByText('Database error: locked')).toBeInTheDocument();
    expect(within(libraries).queryByText('This group has no libraries.')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Delete group' }));
    const panel = screen.getByRole('region', { name: 'Delete group' });
    expect(within(panel).getByText(/This deletes the group and its libraries\./)).toBeInTheDocument();
    await waitFor(() => expect(within(panel).queryByText(/libraries will be deleted/)).toBeNull());
    expect(within(panel).queryByRole('alert')).toBeNull();
  });

  it('leaves the library figure of the header unknown when the library list fails', async () => {
    serve(2, { failing: ['list_group_libraries'] });
    render(<GroupDetail group={group} onBack={() => {}} />);
    const libraries = screen.getByRole('region', { name: 'Libraries' });
    expect(await within(libraries).findByText('Database error: locked')).toBeInTheDocument();
    // The header's figure label comes before the section's own heading of the same words.
    expect(screen.getAllByText('Libraries')[0]!.nextElementSibling).toHaveTextContent(/^\?$/);
    expect(screen.getByText('Members').nextElementSibling).toHaveTextContent('2');
  });
});
