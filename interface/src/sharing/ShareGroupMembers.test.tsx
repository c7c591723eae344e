import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, installBridge } from '@/test/fake-bridge';
import { ShareGroupMembers } from './ShareGroupMembers';

const member = (index: number) => ({
  email: `m${index}@x.hu`,
  name: `Member ${index}`,
  contactEmail: null,
  loginId: '',
  isAdmin: false,
  role: 'Member',
});

function inTable(element: JSX.Element) {
  return render(
    <table>
      <tbody>{element}</tbody>
    </table>,
  );
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
});

describe('ShareGroupMembers', () => {
  it('reads 50 members a page until none is left, marking those with a direct share', async () => {
    const bridge = installBridge({
      list_group_members: (args) => {
        const page = args.page as number;
        const members = Array.from({ length: page < 3 ? 50 : 20 }, (_, index) => member((page - 1) * 50 + index));
        return { groupId: 3, groupName: 'Sales', members, hasNext: page < 3, totalCount: 120 };
      },
    });
    inTable(
      <ShareGroupMembers
        groupId={3}
        permission="r"
        columnCount={5}
        directShares={[{ target: { kind: 'user', email: 'm1@x.hu', name: '' }, permission: 'admin' }]}
      />,
    );
    await screen.findByText('120 members get in through this group');
    expect(screen.getByText('also has a direct share (Folder administrator)')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    // The list tells screen readers every member read so far; only those in view are drawn.
    const told = () => screen.getAllByRole('listitem')[0]!.getAttribute('aria-setsize');
    await waitFor(() => expect(told()).toBe('100'));
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await waitFor(() => expect(told()).toBe('120'));
    expect(screen.queryByText('Member 119')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Load more' })).not.toBeInTheDocument();
    expect(bridge.named('list_group_members').map((call) => [call.args.page, call.args.perPage])).toEqual([
      [1, 50],
      [2, 50],
      [3, 50],
    ]);
  });

  it('loads nothing for a member list the caller holds, and warns when it was cut short', async () => {
    const bridge = installBridge();
    inTable(
      <ShareGroupMembers
        groupId={3}
        permission="custom-1"
        columnCount={5}
        directShares={[{ target: { kind: 'user', email: 'm0@x.hu', name: '' }, permission: 'r' }]}
        prefetched={{ members: [member(0)], truncated: true }}
      />,
    );
    expect(screen.getByText('1 member gets in through this group')).toBeInTheDocument();
    expect(screen.getByText('has access through two paths')).toBeInTheDocument();
    expect(screen.getByText(/The member list is truncated/)).toBeInTheDocument();
    await waitFor(() => expect(bridge.calls).toHaveLength(0));
  });

  it("shows a failed page as the block's one line", async () => {
    installBridge({
      list_group_members: (args) => {
        if (args.page === 2) throw commandError('databaseError', 'locked');
        return { groupId: 3, groupName: 'Sales', members: [member(0)], hasNext: true, totalCount: 120 };
      },
    });
    inTable(<ShareGroupMembers groupId={3} permission="r" columnCount={5} directShares={[]} />);
    await screen.findByText('Member 0');
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    expect(await screen.findByRole('alert')).toHaveTextContent("The group's members did not load.");
    expect(screen.queryByText('Member 0')).not.toBeInTheDocument();
  });
});
