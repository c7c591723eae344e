import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import { useFeedbackStore } from '@/feedback/store';
import { commandError, installBridge, type FakeBridge } from '@/test/fake-bridge';
import { OffboardWizard } from './OffboardWizard';
import { accountOf, planOf, resultOf } from './wizard-fixtures';

const ann = accountOf('Ann@X.test', ' Ann Lee ', 'ann.lee@real.test');
const kim = accountOf('kim@x.test', 'Kim');
const owning = planOf({
  targetEmail: 'Ann@X.test',
  targetLabel: 'Ann Lee',
  steps: [
    { kind: 'removeFromGroup', groupId: 4, groupName: 'Sales' },
    { kind: 'revokeLink', linkKind: 'share', token: 'tok', name: 'q3.pdf' },
    { kind: 'deactivate' },
  ],
  warnings: ['bulk.warnGroupOwner', 'bulk.warnLinksTruncated'],
  ownedLibraries: [{ repoId: 'r1', name: 'Books' }],
});
// A field the interface does not know rides along: the plan goes back as it came.
const withOwner = {
  ...owning,
  steps: [
    owning.steps[0]!,
    { kind: 'transferLibrary', repoId: 'r1', repoName: 'Books', newOwner: 'kim@x.test', reshare: true },
    ...owning.steps.slice(1),
  ],
  auditHint: 'kept as sent',
} as typeof owning;

const button = (name: string) => screen.getByRole('button', { name });
const next = () => fireEvent.click(button('Next'));

function open(bridge: FakeBridge) {
  const onClose = vi.fn();
  render(<OffboardWizard user={ann} onClose={onClose} />);
  return { bridge, onClose };
}

beforeEach(() => {
  i18n.changeLanguage('en');
  useFeedbackStore.getState().reset();
});

describe('OffboardWizard', () => {
  it('plans once with no owner, and without owned libraries goes from the inventory straight to the review and back', async () => {
    const { bridge, onClose } = open(
      installBridge({ plan_offboarding: () => planOf({ warnings: ['bulk.warnLinksFailed'] }) }),
    );
    expect(screen.getByText('Assembling the plan…')).toBeInTheDocument();
    expect(await screen.findByText('Inventory')).toBeInTheDocument();
    expect(bridge.named('plan_offboarding').map((call) => call.args)).toEqual([
      { email: 'Ann@X.test', targetLabel: 'Ann Lee', newOwner: null, reshare: false },
    ]);
    expect(screen.getByText('Warnings — the plan may be incomplete')).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('The link list could not be loaded');
    expect(screen.getByText('0 owned libraries')).toBeInTheDocument();
    next();
    expect(screen.getByText('Dry run — review')).toBeInTheDocument();
    fireEvent.click(button('Back'));
    expect(screen.getByText('Inventory')).toBeInTheDocument();
    fireEvent.click(button('Back'));
    expect(onClose).toHaveBeenCalledOnce();
    expect(bridge.named('plan_offboarding')).toHaveLength(1);
  });

  it('shows a failed first plan on a destructive card whose Back closes', async () => {
    const { onClose } = open(
      installBridge({
        plan_offboarding: () => {
          throw commandError('notConnectedToServer');
        },
      }),
    );
    expect(
      await screen.findByText('The plan could not be assembled: No active connection. Connect to a server first.'),
    ).toBeInTheDocument();
    expect(screen.getByRole('region')).toHaveClass('border-destructive');
    fireEvent.click(button('Back'));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('re-plans with the chosen owner, gates Execute on the typed identifier, and runs the very plan returned', async () => {
    let replans = 0;
    const bridge = installBridge({
      list_users: () => ({ users: [ann, kim], totalCount: 2 }),
      plan_offboarding: (args) => {
        if (args.newOwner === null) return owning;
        replans += 1;
        if (replans === 1) throw commandError('invalidEmail');
        return withOwner;
      },
    });
    const { onClose } = open(bridge);
    await screen.findByText('Inventory');
    expect(screen.getByText('1 owned library')).toBeInTheDocument();
    next();
    expect(screen.getByText('New owner for the libraries')).toBeInTheDocument();
    expect(button('Next')).toBeDisabled();
    expect(await screen.findByText('Kim')).toBeInTheDocument();
    expect(screen.queryByText('Ann Lee')).toBeNull();
    fireEvent.click(screen.getByText('Kim'));
    fireEvent.click(screen.getByLabelText('Keep the existing shares'));
    next();
    expect(await screen.findByRole('alert')).toHaveTextContent(i18n.t('errors.invalidEmail'));
    next();
    expect(await screen.findByText('Dry run — review')).toBeInTheDocument();
    expect(screen.getByText('Transfer “Books” to kim@x.test')).toBeInTheDocument();
    expect(bridge.named('plan_offboarding').at(-1)!.args).toEqual({
      email: 'Ann@X.test',
      targetLabel: 'Ann Lee',
      newOwner: 'kim@x.test',
      reshare: true,
    });
    fireEvent.click(button('Back'));
    expect(screen.getByText('New owner for the libraries')).toBeInTheDocument();
    expect(screen.getByLabelText('Keep the existing shares')).toBeChecked();
    next();
    await screen.findByText('Dry run — review');
    next();

    expect(screen.getByText('Confirmation')).toBeInTheDocument();
    // The plan stands in a box of its own, which the keyboard can reach to scroll it.
    const plan = screen.getByRole('region', { name: 'The plan to execute' });
    expect(within(plan).getByText('Transfer “Books” to kim@x.test')).toBeInTheDocument();
    expect(plan).toHaveAttribute('tabindex', '0');
    expect(screen.getByText('ann.lee@real.test')).toBeInTheDocument();
    const field = screen.getByRole('textbox');
    expect(field).toHaveFocus();
    expect(field).toHaveAccessibleDescription(i18n.t('users.confirmRuleNotEmail'));
    for (const [typed, enabled] of [
      ['ann.lee@real.test', false],
      ['Ann@X.tes', false],
      ['  ANN@x.TEST  ', true],
    ] as const) {
      fireEvent.change(field, { target: { value: typed } });
      expect(button('Execute').hasAttribute('disabled'), typed).toBe(!enabled);
    }
    fireEvent.click(button('Execute'));
    expect(screen.queryByRole('button', { name: 'Execute' })).toBeNull();
    const call = bridge.last('execute_bulk_plan');
    expect(call.args.plan).toEqual(withOwner);

    const bar = () => screen.getByRole('progressbar', { name: 'Executing steps' });
    expect(bar()).not.toHaveAttribute('aria-valuenow');
    act(() => bridge.send(call.args.onProgress, { event: 'phase', data: { key: 'bulk.executing', total: 0 } }));
    expect(bar()).not.toHaveAttribute('aria-valuenow');
    expect(screen.getByText('0/0')).toBeInTheDocument();
    act(() => bridge.send(call.args.onProgress, { event: 'phase', data: { key: 'bulk.executing', total: 4 } }));
    act(() => bridge.send(call.args.onProgress, { event: 'advance', data: { done: 3 } }));
    expect(bar()).toHaveAttribute('aria-valuenow', '75');
    expect(screen.getByText('3/4')).toBeInTheDocument();

    act(() =>
      call.resolve(
        resultOf(
          42,
          [withOwner.steps[0]!, 'lastOwnerRemoval'],
          [withOwner.steps[1]!, null],
          [withOwner.steps[2]!, null],
          [withOwner.steps[3]!, null],
        ),
      ),
    );
    expect(await screen.findByText('Result')).toBeInTheDocument();
    expect(screen.getByText('1 step failed')).toBeInTheDocument();
    expect(screen.getByText(/finished with failures/)).toBeInTheDocument();
    expect(screen.getByText(i18n.t('errors.lastOwnerRemoval'))).toBeInTheDocument();
    expect(screen.getByText("The run is recorded on the Server tab's bulk log as #42.")).toBeInTheDocument();
    expect(useFeedbackStore.getState().toasts).toHaveLength(0);
    fireEvent.click(button('Close'));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('returns to the confirmation with the reason when the run cannot start, and toasts a clean run', async () => {
    const plan = planOf({ targetEmail: 'Ann@X.test', targetLabel: 'Ann Lee' });
    let attempts = 0;
    const bridge = installBridge({
      plan_offboarding: () => plan,
      execute_bulk_plan: () => {
        attempts += 1;
        if (attempts === 1) throw commandError('bulkAlreadyRunning');
        return resultOf(5, [{ kind: 'deactivate' }, null]);
      },
    });
    open(bridge);
    await screen.findByText('Inventory');
    next();
    next();
    fireEvent.change(screen.getByRole('textbox'), { target: { value: 'ann@x.test' } });
    fireEvent.click(button('Execute'));
    expect(await screen.findByRole('alert')).toHaveTextContent('A bulk operation is already running');
    expect(screen.getByText('Confirmation')).toBeInTheDocument();
    expect(screen.getByRole('textbox')).toHaveValue('ann@x.test');
    fireEvent.click(button('Execute'));
    expect(await screen.findByText('Every step succeeded.')).toBeInTheDocument();
    await waitFor(() => expect(useFeedbackStore.getState().toasts).toHaveLength(1));
    expect(useFeedbackStore.getState().toasts[0]!.message).toBe('Ann Lee offboarded — the account is deactivated.');
    expect(bridge.named('execute_bulk_plan').map((call) => call.args.plan)).toEqual([plan, plan]);
  });
});
