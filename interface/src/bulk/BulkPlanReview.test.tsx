import { render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { BulkPlanReview } from './BulkPlanReview';
import { BulkResultPanel } from './BulkResultPanel';
import type { BulkStep } from './types';
import { planOf, resultOf } from './wizard-fixtures';

// An account that owns thousands of libraries: one transfer and one share revoke for each.
const transfers: BulkStep[] = Array.from({ length: 3000 }, (_, index) => ({
  kind: 'transferLibrary',
  repoId: `r${index}`,
  repoName: `Lib ${index}`,
  newOwner: 'bo@x.test',
  reshare: false,
}));
const revokes: BulkStep[] = transfers.map((_, index) => ({
  kind: 'revokeShare',
  repoId: `r${index}`,
  repoName: `S ${index}`,
}));

beforeEach(() => i18n.changeLanguage('en'));

describe('a plan and a result of thousands of steps', () => {
  it('keeps the section order and tells each section its full length while drawing only the steps in view', () => {
    render(<BulkPlanReview plan={planOf({ steps: [...transfers, { kind: 'deactivate' }, ...revokes] })} />);
    expect(screen.getByText('6,001 steps')).toBeInTheDocument();
    const headings = screen.getAllByRole('heading').map((heading) => heading.textContent);
    expect(headings).toEqual(['Revoke direct shares', 'Transfer owned libraries', 'Deactivate the account']);
    const transferSection = screen.getByText('Transfer owned libraries').closest('section')!;
    const drawn = within(transferSection).getAllByRole('listitem');
    expect(drawn.length).toBeLessThan(50);
    expect(drawn[0]).toHaveTextContent('Transfer “Lib 0” to bo@x.test');
    expect(drawn[0]).toHaveAttribute('aria-setsize', '3000');
    expect(within(transferSection).queryByText('Transfer “Lib 2999” to bo@x.test')).toBeNull();
  });

  it('counts every failed outcome, also those out of view', () => {
    const outcomes = transfers.map((step, index) => [step, index % 1000 === 999 ? 'network' : null] as const);
    render(<BulkResultPanel result={resultOf(4, ...outcomes)} onClose={() => {}} />);
    expect(screen.getByText('3 steps failed')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem')[0]).toHaveAttribute('aria-setsize', '3000');
  });
});
