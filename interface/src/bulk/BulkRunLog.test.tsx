import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import { BulkRunLog } from './BulkRunLog';
import type { BulkRunRow, BulkStepRow } from './types';

const run = (id: number, change: Partial<BulkRunRow> = {}): BulkRunRow => ({
  id,
  kind: 'offboarding',
  targetEmail: `user${id}@x.test`,
  targetLabel: `User ${id}`,
  startedAt: '2026-03-04T10:00:00+00:00',
  finishedAt: null,
  status: 'completed',
  stepTotal: 3,
  stepFailed: 0,
  ...change,
});
const eleven = Array.from({ length: 11 }, (_, index) => run(11 - index));
const pageOf = (runs: BulkRunRow[]) => (args: Record<string, unknown>) => {
  const page = args.page as number;
  return { runs: runs.slice((page - 1) * 10, page * 10), totalCount: runs.length };
};

const button = (name: string) => screen.getByRole('button', { name });
const rowOf = (label: string) => screen.getByText(label).closest('tr')!;

beforeEach(() => i18n.changeLanguage('en'));

describe('BulkRunLog', () => {
  it('pages by ten: 11 runs make two pages, the second holding one run', async () => {
    const bridge = installBridge({ list_bulk_runs: pageOf(eleven) });
    render(<BulkRunLog />);
    expect(await screen.findByText('User 11')).toBeInTheDocument();
    expect(screen.getByText('Page 1 of 2')).toBeInTheDocument();
    expect(button('Previous')).toBeDisabled();
    fireEvent.click(button('Next'));
    expect(await screen.findByText('User 1')).toBeInTheDocument();
    expect(screen.queryByText('User 11')).toBeNull();
    expect(screen.getByText('Page 2 of 2')).toBeInTheDocument();
    expect(button('Next')).toBeDisabled();
    expect(bridge.named('list_bulk_runs').map((call) => call.args)).toEqual([
      { page: 1, perPage: 10 },
      { page: 2, perPage: 10 },
    ]);
  });

  it('disables both paging buttons and announces its placeholders while a page loads', async () => {
    const reply = deferred<unknown>();
    installBridge({ list_bulk_runs: () => reply.promise });
    render(<BulkRunLog />);
    expect(screen.getByRole('status', { name: 'Loading…' })).toHaveAttribute('aria-busy', 'true');
    expect(button('Previous')).toBeDisabled();
    expect(button('Next')).toBeDisabled();
    reply.resolve({ runs: [], totalCount: 0 });
    expect(await screen.findByText('No bulk runs yet.')).toBeInTheDocument();
    expect(screen.queryByRole('status', { name: 'Loading…' })).toBeNull();
    expect(screen.getByText('Page 1 of 1')).toBeInTheDocument();
    expect(button('Next')).toBeDisabled();
    expect(screen.getByText('Entries cannot be deleted from the app.')).toBeInTheDocument();
  });

  it('shows a failed page in the body and keeps the paging row', async () => {
    installBridge({
      list_bulk_runs: () => {
        throw commandError('databaseError', 'disk I/O error');
      },
    });
    render(<BulkRunLog />);
    expect(await screen.findByText('Database error: disk I/O error')).toBeInTheDocument();
    expect(screen.getByText('Page 1 of 1')).toBeInTheDocument();
  });

  it('shows a run with its words, counts and start; unknown words raw', async () => {
    installBridge({
      list_bulk_runs: pageOf([
        run(3, { status: 'interrupted', stepTotal: 5, stepFailed: 1 }),
        run(2, { kind: 'onboarding', status: 'completedWithFailures', stepTotal: 2, stepFailed: 2 }),
        run(1, { kind: 'migration', status: 'paused', startedAt: 'yesterday', stepTotal: 1 }),
      ]),
    });
    render(<BulkRunLog />);
    const interrupted = within(await screen.findByText('User 3').then((cell) => cell.closest('tr')!));
    expect(interrupted.getByText('Interrupted')).toHaveClass('text-status-error');
    expect(interrupted.getByText('5 steps / 1 step failed')).toBeInTheDocument();
    expect(interrupted.getByText('Offboarding')).toBeInTheDocument();
    expect(interrupted.getByText('user3@x.test')).toBeInTheDocument();
    const partial = within(rowOf('User 2'));
    expect(partial.getByText('Onboarding')).toBeInTheDocument();
    expect(partial.getByText('2 steps / 2 steps failed')).toBeInTheDocument();
    const odd = within(rowOf('User 1'));
    expect(odd.getByText('migration')).toBeInTheDocument();
    expect(odd.getByText('paused')).not.toHaveClass('text-status-error');
    expect(odd.getByText('—')).toBeInTheDocument();
    expect(odd.getByText('1 step')).toBeInTheDocument();
  });

  it('reads a run’s steps once, keeps them across paging, and shows an undecodable step by its kind', async () => {
    const steps: BulkStepRow[] = [
      {
        seq: 0,
        step: { kind: 'removeFromGroup', groupId: 1, groupName: 'Sales' },
        kind: 'removeFromGroup',
        status: 'done',
        error: null,
      },
      {
        seq: 1,
        step: { kind: 'revokeLink', linkKind: 'share', token: 'tok9', name: '' },
        kind: 'revokeLink',
        status: 'failed',
        error: { code: 'internalError', message: '{oops', detail: '{oops' },
      },
      { seq: 2, step: null, kind: 'teleport', status: 'pending', error: null },
      { seq: 3, step: { kind: 'deactivate' }, kind: 'deactivate', status: 'skipped', error: null },
    ];
    const bridge = installBridge({ list_bulk_runs: pageOf(eleven), list_bulk_run_steps: () => steps });
    render(<BulkRunLog />);
    fireEvent.click(
      within(await screen.findByText('User 11').then((cell) => cell.closest('tr')!)).getByText('Details'),
    );
    expect(await screen.findByText('Remove from “Sales”')).toBeInTheDocument();
    expect(screen.getByText('Done')).toHaveClass('text-status-active');
    expect(screen.getByText('Revoke link “tok9”')).toBeInTheDocument();
    expect(screen.getByText('Failed')).toHaveClass('text-status-error');
    expect(screen.getByText('Internal program error. Technical detail: {oops')).toBeInTheDocument();
    expect(screen.getByText('teleport')).toBeInTheDocument();
    expect(screen.getByText('Pending')).toHaveClass('text-muted-foreground');
    expect(screen.getByText('skipped')).toHaveClass('text-muted-foreground');

    fireEvent.click(screen.getByRole('button', { name: 'Hide details', description: 'User 11' }));
    expect(screen.queryByText('teleport')).toBeNull();
    fireEvent.click(within(rowOf('User 11')).getByText('Details'));
    expect(screen.getByText('teleport')).toBeInTheDocument();

    fireEvent.click(button('Next'));
    await screen.findByText('User 1');
    fireEvent.click(button('Previous'));
    await screen.findByText('User 11');
    expect(screen.getByText('teleport')).toBeInTheDocument();
    expect(bridge.named('list_bulk_run_steps').map((call) => call.args)).toEqual([{ runId: 11 }]);
  });

  it('shows a failed step read in place of that run’s steps and does not retry it', async () => {
    const bridge = installBridge({
      list_bulk_runs: pageOf(eleven),
      list_bulk_run_steps: () => {
        throw commandError('notConnectedToServer');
      },
    });
    render(<BulkRunLog />);
    fireEvent.click(
      within(await screen.findByText('User 11').then((cell) => cell.closest('tr')!)).getByText('Details'),
    );
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('No active connection. Connect to a server first.');
    fireEvent.click(screen.getByRole('button', { name: 'Hide details', description: 'User 11' }));
    fireEvent.click(within(rowOf('User 11')).getByText('Details'));
    expect(screen.getByRole('alert')).toBeInTheDocument();
    await waitFor(() => expect(bridge.named('list_bulk_run_steps')).toHaveLength(1));
  });
});
