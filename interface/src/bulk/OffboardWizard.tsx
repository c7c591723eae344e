import { useState } from 'react';
import { UserMinus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { AccountConfirmFields } from '@/components/ui/account-confirm-fields';
import { Button } from '@/components/ui/button';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { useCommandRead } from '@/ipc/useCommandRead';
import { typedAddressMatches } from '@/lib/identity';
import type { OffboardWizardProps, UserDto } from '@/users/types';
import { BulkPlanReview } from './BulkPlanReview';
import { planOffboarding } from './commands';
import { offboardTransition, type OffboardEvent, type OffboardStep } from './offboard-steps';
import { OffboardOwnerStep } from './OffboardOwnerStep';
import { useBulkWizard } from './useBulkWizard';
import { WizardCard } from './WizardCard';
import { WizardRunStage } from './WizardRunStage';

const confirmPrompts = { email: 'bulk.confirmTypeIdentifier', identifier: 'bulk.confirmTypeIdentifier' };

/** Takes one account out of service: inventory, new owner, dry run, typed confirmation, run, result. */
export function OffboardWizard({ user, onClose }: OffboardWizardProps) {
  const { t } = useTranslation();
  const label = user.name.trim() !== '' ? user.name.trim() : user.email;
  const [owner, setOwner] = useState<UserDto | null>(null);
  const [keepShares, setKeepShares] = useState(false);
  const [typed, setTyped] = useState('');
  const { step, error, dispatch, busy, progress, plan, execute } = useBulkWizard<OffboardStep, OffboardEvent>(
    { name: 'planning' },
    (current, event) => offboardTransition(current, event, initialPlan),
    onClose,
  );

  // The inventory plan, asked for once per wizard; a reply after the wizard closed is dropped.
  const inventory = useCommandRead(() => planOffboarding(user.email, label, null, false), [], {
    onData: () => dispatch({ type: 'planArrived' }),
    onError: () => dispatch({ type: 'planFailed' }),
  });
  const initialPlan = inventory.data;
  const planFailure = inventory.error;

  const replan = () => {
    if (owner === null) return;
    void plan(
      () => planOffboarding(user.email, label, owner.email, keepShares),
      (replanned) => ({ type: 'replanned', plan: replanned }),
    );
  };

  const ownedCount = initialPlan && (
    <p className="text-sm text-muted-foreground">
      {t('bulk.ownedCount', { count: initialPlan.ownedLibraries.length })}
    </p>
  );
  const errorLine = error !== null && <InlineError message={error} form="box" />;
  const heading = (key: string) => <h3 className="font-medium">{t(key)}</h3>;

  const body = () => {
    switch (step.name) {
      case 'planning':
        return <p className="text-sm text-muted-foreground">{t('bulk.planning')}</p>;
      case 'planFailed':
        return (
          <>
            <InlineError message={t('bulk.planFailed', { detail: planFailure ?? '' })} form="box" />
            <Button type="button" variant="ghost" onClick={() => dispatch({ type: 'back' })}>
              {t('bulk.back')}
            </Button>
          </>
        );
      case 'inventory':
        return (
          <>
            {heading('bulk.inventoryTitle')}
            {initialPlan && <BulkPlanReview plan={initialPlan} />}
            {ownedCount}
            <FormFooter
              submitLabel={t('bulk.next')}
              onSubmit={() => dispatch({ type: 'next' })}
              cancelLabel={t('bulk.back')}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      case 'owner':
        return (
          <OffboardOwnerStep
            email={user.email}
            owner={owner}
            keepShares={keepShares}
            busy={busy}
            ownedCount={ownedCount}
            errorLine={errorLine}
            onOwner={setOwner}
            onKeepShares={setKeepShares}
            onNext={replan}
            onBack={() => dispatch({ type: 'back' })}
          />
        );
      case 'review':
        return (
          <>
            {heading('bulk.reviewTitle')}
            <BulkPlanReview plan={step.plan} />
            <FormFooter
              submitLabel={t('bulk.next')}
              onSubmit={() => dispatch({ type: 'next' })}
              cancelLabel={t('bulk.back')}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      case 'confirm':
        return (
          <>
            {heading('bulk.confirmTitle')}
            {/* However long the plan, the step keeps its title, the typed identifier and Execute in view. */}
            <div
              role="region"
              aria-label={t('bulk.confirmPlanLabel')}
              tabIndex={0}
              className="overflow-y-auto rounded-md border border-border p-3"
            >
              <BulkPlanReview plan={step.plan} />
            </div>
            <AccountConfirmFields
              user={user}
              promptKeys={confirmPrompts}
              value={typed}
              onChange={setTyped}
              disabled={busy}
            />
            {errorLine}
            <FormFooter
              submitLabel={t('bulk.confirmExecute')}
              submitVariant="destructive"
              submitDisabled={busy || !typedAddressMatches(typed, user.email)}
              onSubmit={() => execute(step.plan, t('feedback.offboarded', { name: label }))}
              cancelLabel={t('bulk.back')}
              cancelDisabled={busy}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      default:
        return <WizardRunStage step={step} progress={progress} onClose={() => dispatch({ type: 'close' })} />;
    }
  };

  return (
    <WizardCard
      icon={UserMinus}
      title={t('bulk.offboardTitle', { name: label })}
      destructive={step.name === 'planFailed'}
      fitsWindow={step.name === 'confirm'}
    >
      {body()}
    </WizardCard>
  );
}
