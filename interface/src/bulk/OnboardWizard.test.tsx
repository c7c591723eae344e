import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import { useFeedbackStore } from '@/feedback/store';
import { commandError, installBridge } from '@/test/fake-bridge';
import { OnboardWizard } from './OnboardWizard';
import type { GroupPick } from './types';
import { accountOf, planOf, resultOf } from './wizard-fixtures';

const kim = accountOf('kim@x.test', '');
const groupsList = ['A', 'B', 'C'].map((name, index) => ({
  id: index + 1,
  name,
  owner: 'boss@x.test',
  ownerName: 'Boss',
  createdAt: null,
}));
const onboardingPlan = (picks: GroupPick[]) =>
  planOf({
    kind: 'onboarding',
    targetEmail: 'kim@x.test',
    targetLabel: 'kim@x.test',
    steps: picks.map((pick) => ({ kind: 'addToGroup', ...pick })),
    warnings: ['bulk.warnGroupPreviewFailed'],
    groupLibraries: [
      { groupId: 3, groupName: 'C', libraries: [], failed: true },
      { groupId: 1, groupName: 'A', libraries: [], failed: false },
      {
        groupId: 2,
        groupName: 'B',
        libraries: [
          { name: 'Handbook', permission: 'r' },
          { name: 'Drafts', permission: 'cloud-edit' },
        ],
        failed: false,
      },
    ],
  });

const button = (name: string) => screen.getByRole('button', { name });
const pick = (name: string) => fireEvent.click(screen.getByText(name).closest('button')!);
// Without a name the account is shown by its address, twice in its row.
const pickKim = async () => fireEvent.click((await screen.findAllByText('kim@x.test'))[0]!.closest('button')!);

beforeEach(() => {
  i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('OnboardWizard', () => {
  it('plans the groups in the order chosen, previews their libraries, and runs after confirmation', async () => {
    let runs = 0;
    const bridge = installBridge({
      list_users: () => ({ users: [kim], totalCount: 1 }),
      list_groups: () => ({ groups: groupsList, hasNextPage: false, currentPage: 1, perPage: 100 }),
      plan_onboarding: (args) => onboardingPlan(args.groups as GroupPick[]),
      execute_bulk_plan: (args) => {
        runs += 1;
        if (runs === 1) throw commandError('notConnectedToServer');
        const plan = args.plan as ReturnType<typeof onboardingPlan>;
        return resultOf(9, ...plan.steps.map((step) => [step, null] as const));
      },
    });
    const onClose = vi.fn();
    render(<OnboardWizard onClose={onClose} />);
    expect(button('Next')).toBeDisabled();
    await pickKim();
    fireEvent.click(button('Next'));

    await screen.findByText('A');
    expect(button('Next')).toBeDisabled();
    pick('A');
    expect(screen.getByText('1 group selected')).toBeInTheDocument();
    expect(button('Next')).toBeEnabled();
    pick('A');
    expect(screen.getByText('0 groups selected')).toBeInTheDocument();
    expect(button('Next')).toBeDisabled();
    // B is taken out and chosen again, so it goes last.
    for (const name of ['B', 'C', 'A', 'B', 'B']) pick(name);
    expect(screen.getByText('3 groups selected')).toBeInTheDocument();
    fireEvent.click(button('Back'));
    expect((await screen.findAllByText('kim@x.test'))[0]!.closest('button')).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(button('Next'));
    await screen.findByText('3 groups selected');
    fireEvent.click(button('Next'));

    expect(await screen.findByText('Libraries arriving with the groups')).toBeInTheDocument();
    expect(bridge.last('plan_onboarding').args).toEqual({
      email: 'kim@x.test',
      targetLabel: 'kim@x.test',
      groups: [
        { groupId: 3, groupName: 'C' },
        { groupId: 1, groupName: 'A' },
        { groupId: 2, groupName: 'B' },
      ],
    });
    expect(screen.getByText('Add to “C”')).toBeInTheDocument();
    expect(screen.getByText('The library list of this group could not be loaded.')).toBeInTheDocument();
    expect(screen.getByText('This group grants no libraries.')).toBeInTheDocument();
    expect(screen.getByText('Read only')).toBeInTheDocument();
    expect(screen.getByText("The server's own permission: cloud-edit")).toBeInTheDocument();
    expect(screen.getByRole('group', { name: 'Onboard kim@x.test?' })).toBeInTheDocument();
    expect(button('Cancel')).toHaveFocus();

    fireEvent.click(button('Execute'));
    expect(await screen.findByText('No active connection. Connect to a server first.')).toBeInTheDocument();
    expect(screen.getByText('Libraries arriving with the groups')).toBeInTheDocument();
    fireEvent.click(button('Execute'));
    expect(await screen.findByText('Every step succeeded.')).toBeInTheDocument();
    const planned = onboardingPlan(bridge.last('plan_onboarding').args.groups as GroupPick[]);
    expect(bridge.named('execute_bulk_plan').map((call) => call.args.plan)).toEqual([planned, planned]);
    await waitFor(() => expect(useFeedbackStore.getState().toasts[0]?.message).toBe('kim@x.test onboarded.'));
    fireEvent.click(button('Close'));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('keeps the groups step with the reason when the plan fails, and Cancel on the preview returns to it', async () => {
    let plans = 0;
    installBridge({
      list_users: () => ({ users: [kim], totalCount: 1 }),
      list_groups: () => ({ groups: groupsList, hasNextPage: false, currentPage: 1, perPage: 100 }),
      plan_onboarding: (args) => {
        plans += 1;
        if (plans === 1) throw commandError('network', 'timed out');
        return onboardingPlan(args.groups as GroupPick[]);
      },
    });
    render(<OnboardWizard onClose={() => {}} />);
    await pickKim();
    fireEvent.click(button('Next'));
    await screen.findByText('B');
    pick('B');
    fireEvent.click(button('Next'));
    expect(await screen.findByRole('alert')).toHaveTextContent('timed out');
    expect(screen.getByText('1 group selected')).toBeInTheDocument();
    fireEvent.click(button('Next'));
    await screen.findByText('Libraries arriving with the groups');
    fireEvent.click(button('Cancel'));
    expect(screen.getByText('1 group selected')).toBeInTheDocument();
    expect(await screen.findByText('B')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
