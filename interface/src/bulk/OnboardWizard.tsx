import { useState } from 'react';
import { UserCheck } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { errorMessage } from '@/ipc/errors';
import type { OnboardWizardProps, UserDto } from '@/users/types';
import { BulkGroupPicker } from './BulkGroupPicker';
import { BulkPlanReview } from './BulkPlanReview';
import { BulkResultPanel } from './BulkResultPanel';
import { BulkUserPicker } from './BulkUserPicker';
import { planOnboarding } from './commands';
import { GroupPreviewList } from './GroupPreviewList';
import { onboardTransition, toggleGroup, type OnboardEvent, type OnboardStep } from './onboardSteps';
import { RunProgress } from './RunProgress';
import type { BulkPlan } from './types';
import { useBulkRun } from './useBulkRun';
import { useWizardSteps } from './useWizardSteps';
import { WizardCard } from './WizardCard';

/** Puts one account into groups: account, groups, preview with confirmation, run, result. */
export function OnboardWizard({ onClose }: OnboardWizardProps) {
  const { t } = useTranslation();
  const [account, setAccount] = useState<UserDto | null>(null);
  const [groups, setGroups] = useState<ReadonlyMap<number, string>>(new Map());
  const [planning, setPlanning] = useState(false);
  const run = useBulkRun();
  const busy = planning || run.busy;
  const label = account === null ? '' : account.name.trim() !== '' ? account.name.trim() : account.email;
  const { step, error, setError, dispatch } = useWizardSteps<OnboardStep, OnboardEvent>(
    { name: 'account' },
    (current, event) => onboardTransition(current, event, account !== null),
    onClose,
  );

  const plan = async () => {
    if (account === null) return;
    setPlanning(true);
    setError(null);
    try {
      const picks = [...groups].map(([groupId, groupName]) => ({ groupId, groupName }));
      dispatch({ type: 'planned', plan: await planOnboarding(account.email, label, picks) });
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setPlanning(false);
    }
  };

  const execute = (planned: BulkPlan) => {
    dispatch({ type: 'execute' });
    void run.execute(planned, {
      successToast: t('feedback.onboarded', { name: label }),
      onReturned: (result) => dispatch({ type: 'runReturned', result }),
      onFailed: (message) => dispatch({ type: 'runFailed' }, message),
    });
  };

  const errorLine = error !== null && <InlineError message={error} form="box" />;

  const body = () => {
    switch (step.name) {
      case 'account':
        return (
          <>
            <BulkUserPicker selected={account?.email ?? null} onSelect={setAccount} />
            <FormFooter
              submitLabel={t('bulk.next')}
              submitDisabled={account === null}
              onSubmit={() => dispatch({ type: 'next' })}
              cancelLabel={t('bulk.back')}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      case 'groups':
        return (
          <>
            <BulkGroupPicker
              selected={groups}
              onToggle={(group) => setGroups((chosen) => toggleGroup(chosen, group))}
            />
            {errorLine}
            <FormFooter
              submitLabel={t('bulk.next')}
              submitDisabled={busy || groups.size === 0}
              onSubmit={() => void plan()}
              cancelLabel={t('bulk.back')}
              cancelDisabled={busy}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      case 'preview':
        return (
          <>
            <h3 className="font-medium">{t('bulk.reviewTitle')}</h3>
            <BulkPlanReview plan={step.plan} />
            <GroupPreviewList previews={step.plan.groupLibraries} />
            {errorLine}
            <ConfirmPanel
              icon={UserCheck}
              title={t('bulk.confirmOnboardTitle', { name: label })}
              message={t('bulk.confirmOnboardMessage', { name: label })}
              confirmLabel={t('bulk.confirmExecute')}
              cancelLabel={t('bulk.cancel')}
              busy={busy}
              onConfirm={() => execute(step.plan)}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      case 'executing':
        return <RunProgress progress={run.progress} />;
      case 'result':
        return (
          <>
            <h3 className="font-medium">{t('bulk.resultTitle')}</h3>
            <BulkResultPanel result={step.result} onClose={() => dispatch({ type: 'close' })} />
          </>
        );
      case 'closed':
        return null;
    }
  };

  return (
    <WizardCard icon={UserCheck} title={t('bulk.onboardTitle')}>
      {body()}
    </WizardCard>
  );
}
