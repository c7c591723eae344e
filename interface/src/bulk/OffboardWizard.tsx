import { useEffect, useId, useMemo, useState } from 'react';
import { UserMinus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { AccountConfirmFields } from '@/components/ui/account-confirm-fields';
import { Button } from '@/components/ui/button';
import { FormFooter } from '@/components/ui/form-footer';
import { InlineError } from '@/components/ui/inline-error';
import { errorMessage } from '@/ipc/errors';
import { typedAddressMatches } from '@/lib/identity';
import type { OffboardWizardProps, UserDto } from '@/users/types';
import { BulkPlanReview } from './BulkPlanReview';
import { BulkResultPanel } from './BulkResultPanel';
import { BulkUserPicker } from './BulkUserPicker';
import { planOffboarding } from './commands';
import { offboardTransition, type OffboardEvent, type OffboardStep } from './offboardSteps';
import { RunProgress } from './RunProgress';
import type { BulkPlan } from './types';
import { useBulkRun } from './useBulkRun';
import { useWizardSteps } from './useWizardSteps';
import { WizardCard } from './WizardCard';

const confirmPrompts = { email: 'bulk.confirmTypeIdentifier', identifier: 'bulk.confirmTypeIdentifier' };

/** Takes one account out of service: inventory, new owner, dry run, typed confirmation, run, result. */
export function OffboardWizard({ user, onClose }: OffboardWizardProps) {
  const { t } = useTranslation();
  const keepSharesId = useId();
  const label = user.name.trim() !== '' ? user.name.trim() : user.email;
  const [initialPlan, setInitialPlan] = useState<BulkPlan | null>(null);
  const [planFailure, setPlanFailure] = useState<string | null>(null);
  const [owner, setOwner] = useState<UserDto | null>(null);
  const [keepShares, setKeepShares] = useState(false);
  const [typed, setTyped] = useState('');
  const [replanning, setReplanning] = useState(false);
  const run = useBulkRun();
  const busy = replanning || run.busy;
  const { step, error, setError, dispatch } = useWizardSteps<OffboardStep, OffboardEvent>(
    { name: 'planning' },
    (current, event) => offboardTransition(current, event, initialPlan),
    onClose,
  );
  const exclude = useMemo(() => new Set([user.email]), [user.email]);

  // The first plan is asked for once per wizard; a reply after the wizard closed is dropped.
  useEffect(() => {
    let open = true;
    planOffboarding(user.email, label, null, false).then(
      (plan) => {
        if (!open) return;
        setInitialPlan(plan);
        dispatch({ type: 'planArrived' });
      },
      (failure: unknown) => {
        if (!open) return;
        setPlanFailure(errorMessage(failure));
        dispatch({ type: 'planFailed' });
      },
    );
    return () => {
      open = false;
    };
  }, []);

  const replan = async () => {
    if (owner === null) return;
    setReplanning(true);
    setError(null);
    try {
      dispatch({ type: 'replanned', plan: await planOffboarding(user.email, label, owner.email, keepShares) });
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setReplanning(false);
    }
  };

  const execute = (plan: BulkPlan) => {
    dispatch({ type: 'execute' });
    void run.execute(plan, {
      successToast: t('feedback.offboarded', { name: label }),
      onReturned: (result) => dispatch({ type: 'runReturned', result }),
      onFailed: (message) => dispatch({ type: 'runFailed' }, message),
    });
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
          <>
            <div className="space-y-1">
              {heading('bulk.ownerTitle')}
              <p className="text-sm text-muted-foreground">{t('bulk.ownerHint')}</p>
            </div>
            {ownedCount}
            <BulkUserPicker selected={owner?.email ?? null} onSelect={setOwner} exclude={exclude} />
            <div className="space-y-1">
              <label htmlFor={keepSharesId} className="flex items-center gap-2 text-sm font-medium">
                <input
                  id={keepSharesId}
                  type="checkbox"
                  checked={keepShares}
                  onChange={(event) => setKeepShares(event.target.checked)}
                />
                {t('libraries.keepShares')}
              </label>
              <p className="text-xs text-muted-foreground">{t('libraries.keepSharesHint')}</p>
            </div>
            {errorLine}
            <FormFooter
              submitLabel={t('bulk.next')}
              submitDisabled={busy || owner === null}
              onSubmit={() => void replan()}
              cancelLabel={t('bulk.back')}
              cancelDisabled={busy}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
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
            <BulkPlanReview plan={step.plan} />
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
              onSubmit={() => execute(step.plan)}
              cancelLabel={t('bulk.back')}
              cancelDisabled={busy}
              onCancel={() => dispatch({ type: 'back' })}
            />
          </>
        );
      case 'executing':
        return <RunProgress progress={run.progress} />;
      case 'result':
        return (
          <>
            {heading('bulk.resultTitle')}
            <BulkResultPanel result={step.result} onClose={() => dispatch({ type: 'close' })} />
          </>
        );
      case 'closed':
        return null;
    }
  };

  return (
    <WizardCard
      icon={UserMinus}
      title={t('bulk.offboardTitle', { name: label })}
      destructive={step.name === 'planFailed'}
    >
      {body()}
    </WizardCard>
  );
}
