import { useState } from 'react';
import { UserCheck } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import type { OnboardWizardProps, UserDto } from '@/users/types';
import { BulkGroupPicker } from './BulkGroupPicker';
import { BulkPlanReview } from './BulkPlanReview';
import { BulkUserPicker } from './BulkUserPicker';
import { planOnboarding } from './commands';
import { GroupPreviewList } from './GroupPreviewList';
import { onboardTransition, toggleGroup, type OnboardEvent, type OnboardStep } from './onboard-steps';
import { useBulkWizard } from './useBulkWizard';
import { WizardCard } from './WizardCard';
import { WizardRunStage } from './WizardRunStage';

/** Puts one account into groups: account, groups, preview with confirmation, run, result. */
export function OnboardWizard({ onClose }: OnboardWizardProps) {
  const { t } = useTranslation();
  const [account, setAccount] = useState<UserDto | null>(null);
  const [groups, setGroups] = useState<ReadonlyMap<number, string>>(new Map());
  const label = account === null ? '' : account.name.trim() !== '' ? account.name.trim() : account.email;
  const { step, error, dispatch, busy, progress, plan, execute } = useBulkWizard<OnboardStep, OnboardEvent>(
    { name: 'account' },
    (current, event) => onboardTransition(current, event, account !== null),
    onClose,
  );

  const planGroups = () => {
    if (account === null) return;
    const picks = [...groups].map(([groupId, groupName]) => ({ groupId, groupName }));
    void plan(
      () => planOnboarding(account.email, label, picks),
      (planned) => ({ type: 'planned', plan: planned }),
    );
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
              onSubmit={planGroups}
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
              onConfirm={() => execute(step.plan, t('feedback.onboarded', { name: label }))}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      default:
        return <WizardRunStage step={step} progress={progress} onClose={() => dispatch({ type: 'close' })} />;
    }
  };

  return (
    <WizardCard icon={UserCheck} title={t('bulk.onboardTitle')}>
      {body()}
    </WizardCard>
  );
}
