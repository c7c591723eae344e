import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { installBridge } from '@/test/fake-bridge';
import { GroupsPage } from './GroupsPage';
import { useGroupsStore } from './store';
import type { GroupDto } from './types';

const group = (id: number, change: Partial<GroupDto> = {}): GroupDto => ({
  id,
  name: `Group ${id}`,
  owner: `o${id}@x.test`,
  ownerName: '',
  createdAt: null,
  ...change,
});

function serve() {
  return installBridge({
    list_groups: (args) => ({
      groups: [group(1), group(2, { name: '' })],
      hasNextPage: true,
      currentPage: args.page,
      perPage: 25,
    }),
    search_groups: () => [group(9)],
    list_group_members: () => ({ groupId: 1, groupName: '', members: [], hasNext: false, totalCount: null }),
    count_group_libraries: (args) => {
      if (args.groupId === 2) throw { code: 'network', message: 'x', detail: 'x' };
      return 4;
    },
    create_group: (args) => group(3, { name: (args.input as { name: string }).name }),
  });
}

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useGroupsStore.getState().reset();
  useFeedbackStore.getState().reset();
});

describe('GroupsPage', () => {
  it('loads the stored page on mount; a blank search browses page 1 and keeps the blanks in the field', async () => {
    const bridge = serve();
    act(() => useGroupsStore.setState({ page: 3 }));
    render(<GroupsPage onOpenGroup={() => {}} />);
    expect(await screen.findByText('Group 1')).toBeInTheDocument();
    expect(screen.getByText('2')).toBeInTheDocument();
    expect(screen.getByText('o1@x.test')).toBeInTheDocument();
    expect(screen.getByText('Page 3')).toBeInTheDocument();
    const field = screen.getByRole('searchbox', { name: 'Search groups' });
    fireEvent.change(field, { target: { value: '   ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await screen.findByText('Page 1');
    expect(field).toHaveValue('   ');
    expect(bridge.named('list_groups').map((call) => call.args)).toEqual([
      { page: 3, perPage: 25 },
      { page: 1, perPage: 25 },
    ]);
  });

  it('comes back to a stored search without a request, hiding the paging row', async () => {
    const bridge = serve();
    await useGroupsStore.getState().setQuery('ops');
    render(<GroupsPage onOpenGroup={() => {}} />);
    expect(screen.getByText('1 result')).toBeInTheDocument();
    expect(screen.getByRole('searchbox')).toHaveValue('ops');
    expect(screen.queryByRole('button', { name: 'Next' })).toBeNull();
    expect(bridge.calls).toHaveLength(1);
  });

  it('tells every match of a search of thousands while drawing only the rows in view', async () => {
    installBridge({ search_groups: () => Array.from({ length: 5000 }, (_, index) => group(index + 1)) });
    await useGroupsStore.getState().setQuery('g');
    render(<GroupsPage onOpenGroup={() => {}} />);
    expect(screen.getByText('5,000 results')).toBeInTheDocument();
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', '5001');
    expect(screen.getAllByRole('row').length).toBeLessThan(40);
    expect(screen.queryByText('Group 5000')).toBeNull();
  });

  it('shows the counts only while ticked, a failed count as a dash in both columns', async () => {
    serve();
    render(<GroupsPage onOpenGroup={() => {}} />);
    await screen.findByText('Group 1');
    expect(screen.queryByRole('columnheader', { name: 'Members' })).toBeNull();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Load counts' }));
    const first = screen.getByText('Group 1').closest('tr')!;
    await waitFor(() => expect(within(first).getByText('4')).toBeInTheDocument());
    expect(within(first).getByText('?')).toBeInTheDocument();
    const second = screen.getByText('2').closest('tr')!;
    await waitFor(() => expect(within(second).getAllByText('—')).toHaveLength(2));
  });

  it('creates a group only with a name and an owner, sends them as typed and reloads', async () => {
    const bridge = serve();
    const open = vi.fn();
    render(<GroupsPage onOpenGroup={open} />);
    await screen.findByText('Group 1');
    fireEvent.click(screen.getByRole('button', { name: 'New group' }));
    const form = screen.getByRole('form', { name: 'Create group' });
    const save = within(form).getByRole('button', { name: 'Save' });
    fireEvent.change(within(form).getByLabelText('Group name'), { target: { value: '  ' } });
    fireEvent.change(within(form).getByLabelText('Owner email address'), { target: { value: ' ana@x.test ' } });
    expect(save).toBeDisabled();
    fireEvent.change(within(form).getByLabelText('Group name'), { target: { value: 'Ops' } });
    fireEvent.click(save);
    await waitFor(() => expect(screen.queryByRole('form')).toBeNull());
    expect(bridge.named('create_group')[0]!.args).toEqual({ input: { name: 'Ops', owner: ' ana@x.test ' } });
    expect(useFeedbackStore.getState().toasts[0]?.message).toBe('Ops created.');
    await waitFor(() => expect(bridge.named('list_groups')).toHaveLength(2));

    fireEvent.click(
      within(screen.getByText('Group 1').closest('tr')!).getByRole('button', { name: 'Open', description: 'Group 1' }),
    );
    expect(open).toHaveBeenCalledWith(group(1));
  });
});
